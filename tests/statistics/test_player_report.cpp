// The player report: what a player's history says (best, latest, the
// change since the previous test of the same kind) and the PDF a coach
// hands out, one A4 page per player with its table, from the legend's menu
// and for the whole team.

#include "statistics/player_history.h"
#include "statistics/player_report.h"
#include "statistics/statistics_window.h"
#include "statistics_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace statsfixture;

namespace {

bool HavePoppler()
{
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

int PdfPages(const QString& path)
{
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished();
    for (const QString& line : QString::fromLatin1(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.section(':', 1).trimmed().toInt();
    return -1;
}

// The text of one page, its layout kept.
QString PdfText(const QString& path, int page)
{
    QProcess text;
    text.start("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

QImage RenderedPage(const QString& path, int page)
{
    const QString stem = path + "-" + QString::number(page);
    QProcess::execute("pdftoppm", {"-r", "50", "-gray", "-png", "-singlefile", "-f", QString::number(page), "-l",
                                   QString::number(page), path, stem});
    return QImage(stem + ".png");
}

QByteArray TeamFile()
{
    QByteArray file = "TEAM = Tigers       ;TEAM NAME\r\n\r\n\r\n"
                      "Ann Smith                , 7 , 52 ,  12/03/2026, 8:5 1340 42.35 Standard_Beeptest_Script,  "
                      "19/03/2026, 9:4 1520 45.20 Standard_Beeptest_Script,  19/03/2026, 6:1 64 33.32 "
                      "Practice_4m_Script,  26/03/2026, 9:1 1460 44.10 Standard_Beeptest_Script\r\n"
                      "Bob Jones                , 12, 80 \r\n"
                      "Cy Long                  , 3 , 60 ";
    for (int d = 0; d < 30; ++d)
        file += ",  " + QDate(2026, 1, 1).addDays(d).toString("dd/MM/yyyy").toLatin1() +
                ", 5:" + QByteArray::number(d % 9) + " 700 33.50";
    return file + "\r\n";
}

} // namespace

class TestPlayerReport : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void history()
    {
        ResultsMatrix matrix;
        ReadResultsMatrix(matrix, Lines(TeamFile()), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        const PlayerHistory ann = HistoryOfPlayer(matrix, 0, LocaleNamed("en_GB"), Today());
        QCOMPARE(ann.Name, std::string("Ann Smith"));
        QCOMPARE(ann.Number, std::string("7"));
        QCOMPARE(ann.Entries.size(), std::size_t(4)); // both results of 19/03 are in the table
        QCOMPARE(ann.Entries[2].Test, std::string("Practice 4m Script"));
        // Latest is the 26/03 standard test; the one before of that test is
        // 19/03's first run, not the practice run; the best is 9:4.
        QCOMPARE(ann.Latest, 3);
        QCOMPARE(ann.Previous, 1);
        QCOMPARE(ann.Best, 1);
        QCOMPARE(ChangeSincePrevious(ann), std::optional<std::string>("-60 m, -1.10 ml/kg/min"));
        // Each test its own figures, the latest test first, by the names
        // the script list shows.
        QCOMPARE(ann.Tests.size(), std::size_t(2));
        QCOMPARE(ann.Tests[0].Test, std::string("20 m beep test (standard)"));
        QCOMPARE(ann.Tests[1].Test, std::string("Practice 4m Script"));
        QCOMPARE(ann.Tests[1].Latest, 2);
        QCOMPARE(ann.Tests[1].Best, 2);
        QCOMPARE(ann.Tests[1].Previous, -1);
        QCOMPARE(ChangeSincePrevious(ann, ann.Tests[1]), std::nullopt);
        QCOMPARE(ResultSummary(ann.Entries[1], ann.DecimalSeparator),
                 std::string("9:4 \u00B7 1520 m \u00B7 45.20 ml/kg/min"));
        // A person reads the system's separator: every number of it, whole
        // decimals, under a decimal comma; the file's point or comma alike.
        const PlayerHistory annDe = HistoryOfPlayer(matrix, 0, LocaleNamed("de_DE"), Today());
        QCOMPARE(ChangeSincePrevious(annDe), std::optional<std::string>("-60 m, -1,10 ml/kg/min"));
        QCOMPARE(ResultSummary(annDe.Entries[1], annDe.DecimalSeparator),
                 std::string("9:4 \u00B7 1520 m \u00B7 45,20 ml/kg/min"));
        ResultsMatrix commaMatrix;
        ReadResultsMatrix(commaMatrix, Lines("Di, 1, 2, 12.03.2026, 9:4 1520 55,42, 19.03.2026, 9:1 1460 51.17"),
                          TenthsSchedule(), LocaleNamed("de_DE"), Today(), {});
        QCOMPARE(ChangeSincePrevious(HistoryOfPlayer(commaMatrix, 0, LocaleNamed("de_DE"), Today())),
                 std::optional<std::string>("-60 m, -4,25 ml/kg/min"));

        const PlayerHistory bob = HistoryOfPlayer(matrix, 1, LocaleNamed("en_GB"), Today());
        QVERIFY(bob.Entries.empty());
        QCOMPARE(bob.Latest, -1);
        QCOMPARE(ChangeSincePrevious(bob), std::nullopt);

        // The history chart: the latest's test only, one result a day, the
        // newest 22.
        const StatisticsChart annChart = HistoryChart(ann);
        QCOMPARE(annChart.Matrix.DateTexts.size(), std::size_t(3));
        QCOMPARE(annChart.Matrix.ResultTexts[0][1], std::string("9:4 1520 45.20"));
        QCOMPARE(annChart.TeamName, std::string("Ann Smith \u00B7 20 m beep test (standard)"));
        const StatisticsChart cyChart = HistoryChart(HistoryOfPlayer(matrix, 2, LocaleNamed("en_GB"), Today()));
        QCOMPARE(cyChart.View.FirstDateColumn, 30 - 22);
        QVERIFY(!cyChart.ShowLegend);
    }

    // Results saved before results named their test are standard tests:
    // best, latest and change are taken over them and the tagged ones alike.
    void untaggedResultsAreStandardTests()
    {
        const QByteArray file = "TEAM = Tigers       ;TEAM NAME\r\n"
                                "Dan                      , 2 , 50 ,  05/03/2026, 9:9 1700 47.10,  "
                                "12/03/2026, 8:5 1340 42.35 Standard_Beeptest_Script,  19/03/2026, 6:1 64 33.32 "
                                "Practice_4m_Script\r\n";
        ResultsMatrix matrix;
        ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        const PlayerHistory dan = HistoryOfPlayer(matrix, 0, LocaleNamed("en_GB"), Today());
        QCOMPARE(dan.Entries[0].Test, std::string("20 m beep test (standard)"));
        QCOMPARE(dan.Latest, 2); // the practice run is the latest result ...
        QCOMPARE(dan.Best, 2);   // ... and the only one of its test
        const PlayerHistory again = [&] {
            ResultsMatrix m;
            QByteArray withoutPractice = file;
            withoutPractice.replace(",  19/03/2026, 6:1 64 33.32 Practice_4m_Script", "");
            ReadResultsMatrix(m, Lines(withoutPractice), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
            return HistoryOfPlayer(m, 0, LocaleNamed("en_GB"), Today());
        }();
        QCOMPARE(again.Latest, 1);
        QCOMPARE(again.Previous, 0);
        QCOMPARE(again.Best, 0); // 9:9, untagged, beats the tagged 8:5
        QCOMPARE(HistoryChart(again).Matrix.DateTexts.size(), std::size_t(2));
    }

    // A date that is no calendar date and a cell that cannot be read stay
    // in the table, flagged, and are never the latest result.
    void impossibleDatesAndUnreadableCellsAreFlagged()
    {
        const QByteArray file = "Eve, 9, 50,  05/03/2026, 7:2 1000 40.00,  31/02/2026, 9:9 1700 47.10,  "
                                "12/03/2026, x:y 1300 41.00\r\n";
        ResultsMatrix matrix;
        ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        const PlayerHistory eve = HistoryOfPlayer(matrix, 0, LocaleNamed("en_GB"), Today());
        QCOMPARE(eve.Entries.size(), std::size_t(3));
        QCOMPARE(eve.Entries[eve.Latest].DateText, std::string("05/03/2026"));
        QCOMPARE(eve.Previous, -1);
        const std::vector<std::size_t> rows = ReportTableEntries(eve);
        std::vector<std::string> shown;
        for (std::size_t i : rows)
            shown.push_back(eve.Entries[i].DateText + " " + ReportFlag(eve.Entries[i]));
        QCOMPARE(shown, (std::vector<std::string>{"12/03/2026 unreadable", "05/03/2026 ", "31/02/2026 no such date"}));
    }

    void teamReportHasAPagePerPlayerWithItsTable()
    {
        OpenedWindow opened(TeamFile());
        TVelmoraStatisticsWindow& w = opened.Window;
        msgbox::ClearHistory(); // the Warning about the scripts the fixture's folder lacks
        const QString pdf = opened.Folder.File("team.pdf");
        QString offered;
        testsupport::Boxes().SaveFile = [&](const QString&, const QString& suggested, const QString&) {
            offered = suggested;
            return pdf;
        };
        w.TeamReportButton->click();
        QCOMPARE(offered, opened.Folder.File("Tigers player reports 2026-12-13.pdf"));
        QVERIFY(msgbox::History().empty());
        QVERIFY(QFile::exists(pdf));
        if (!HavePoppler())
            QSKIP("poppler-utils (pdfinfo, pdftoppm, pdftotext) are not installed");
        // One page each for Ann, Bob, and Cy with his 30 results.
        QCOMPARE(PdfPages(pdf), 3);
        const QString ann = PdfText(pdf, 1);
        for (const QString& expected :
             {QString("Ann Smith"), QString("No. 7"), QString("Date"), QString("Test"), QString("Stage:Lap"),
              QString("Distance"), QString("VO2 max"), QString("Latest:"), QString("Best:"),
              QString("Change since the previous test (19/03/2026):"), QString("Practice 4m Script"),
              QString("no earlier result of this test.")})
            QVERIFY2(ann.contains(expected), qPrintable(expected + "\n" + ann));
        QVERIFY2(ann.contains(QRegularExpression("19/03/2026 +Practice 4m Script +6:1 +64 m +33.32")), qPrintable(ann));
        QVERIFY2(ann.contains(QRegularExpression("26/03/2026 +20 m beep test \\(standard\\) +9:1 +1460 m +44.10")),
                 qPrintable(ann));
        // The table lists the newest first.
        QVERIFY2(ann.indexOf("26/03/2026 ") < ann.indexOf("12/03/2026 "), qPrintable(ann));
        QVERIFY(PdfText(pdf, 2).contains("No results saved yet."));
        // Cy's table: his newest twelve, newest first; the chart has them all.
        const QString cy = PdfText(pdf, 3);
        QVERIFY2(cy.contains("Cy Long") && cy.contains("The newest 12 of 30 results"), qPrintable(cy));
        QVERIFY2(cy.contains("30/01/2026") && cy.contains("19/01/2026") && !cy.contains("18/01/2026"), qPrintable(cy));
        QVERIFY2(cy.indexOf("30/01/2026") < cy.indexOf("19/01/2026"), qPrintable(cy));

        const QImage page = RenderedPage(pdf, 1);
        QVERIFY(!page.isNull());
        QVERIFY2(page.height() > page.width(), "an A4 page stands upright");
        // The table's rules run across the page below the chart.
        int rules = 0;
        for (int y = page.height() / 2; y < page.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
            rules += dark > page.width() * 0.6;
        }
        QVERIFY2(rules >= 2, qPrintable(QString::number(rules)));
    }

    // A girl of 14 with a birth date and sex: the junior estimate marked
    // "*", her zone in words, her age, and the sources with the error.
    void juniorEstimatesAndZones()
    {
        QByteArray file = TeamFile();
        file.replace("TEAM = Tigers       ;TEAM NAME\r\n",
                     "TEAM = Tigers       ;TEAM NAME\r\nPLAYER = Ann Smith; 7; 2012-03-04; F\r\n");
        ResultsMatrix matrix;
        ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        const PlayerHistory ann = HistoryOfPlayer(matrix, 0, LocaleNamed("en_GB"), Today());
        QCOMPARE(ann.Entries[3].Estimate.Source, EstimateSource::Junior);
        QCOMPARE(ann.Entries[2].Estimate.Source, EstimateSource::Recorded); // the practice run
        QVERIFY(!ann.Entries[2].Estimate.Zone);

        OpenedWindow opened(file);
        msgbox::ClearHistory();
        const QString pdf = opened.Folder.File("team.pdf");
        testsupport::Boxes().SaveFile = [&](const QString&, const QString&, const QString&) { return pdf; };
        opened.Window.TeamReportButton->click();
        QVERIFY(QFile::exists(pdf));
        if (!HavePoppler())
            QSKIP("poppler-utils (pdfinfo, pdftoppm, pdftotext) are not installed");
        const QString page = PdfText(pdf, 1);
        // Stage 9 stopped: stage 8 (12.0 km/h) completed, age 14.
        QVERIFY2(page.contains(
                     QRegularExpression("26/03/2026 +20 m beep test \\(standard\\) +9:1 +1460 m +50.21\\* +Healthy")),
                 qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression("19/03/2026 +Practice 4m Script +6:1 +64 m +33.32\\s*\\n")),
                 qPrintable(page));
        for (const QString& expected : {QString("Age 14 on the latest test, girl/woman"), QString("Health zone"),
                                        QString("J Sports Sci"), QString("Am J Prev Med 2011"), QString("6 ml/kg/min")})
            QVERIFY2(page.contains(expected), qPrintable(expected + "\n" + page));
        QVERIFY(!PdfText(pdf, 3).contains("J Sports Sci")); // Cy has neither birth nor sex
        QCOMPARE(PdfPages(pdf), 3);
    }

    void oneReportFromTheLegendMenu()
    {
        OpenedWindow opened(TeamFile());
        TVelmoraStatisticsWindow& w = opened.Window;
        msgbox::ClearHistory(); // the Warning about the scripts the fixture's folder lacks
        const QString pdf = opened.Folder.File("ann.pdf");
        QString offered;
        testsupport::Boxes().SaveFile = [&](const QString&, const QString& suggested, const QString&) {
            offered = suggested;
            return pdf;
        };
        testsupport::Boxes().Menu = [](const QStringList&) { return 1; };
        w.PaintBox1MouseDown(Qt::RightButton, 62, 506);
        QCOMPARE(offered, opened.Folder.File("Ann Smith report 2026-12-13.pdf"));
        QVERIFY(QFile::exists(pdf));
        if (!HavePoppler())
            QSKIP("poppler-utils are not installed");
        QCOMPARE(PdfPages(pdf), 1);
        QVERIFY(PdfText(pdf, 1).contains("Ann Smith"));

        // A file that cannot be written is said so, and nothing is left.
        testsupport::Boxes().SaveFile = [&](const QString&, const QString&, const QString&) {
            return opened.Folder.Path() + "no such folder/ann.pdf";
        };
        w.PaintBox1MouseDown(Qt::RightButton, 62, 506);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QVERIFY(msgbox::History().front().Text.startsWith("The report was not saved."));
    }
};

QTEST_MAIN(TestPlayerReport)
#include "test_player_report.moc"
