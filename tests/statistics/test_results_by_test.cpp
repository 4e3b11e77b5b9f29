// One test at a time: which tests a team has run, in the chooser's order and
// under the script list's names, the chart matrix of one test, and the
// statistics window's chooser.

#include "statistics/results_by_test.h"
#include "statistics/statistics_window.h"
#include "statistics_fixture.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>

using namespace statsfixture;

namespace {

// Ann ran a standard test (untagged, saved before results named their
// test) and an intermittent test on one day; the rest are tagged.
QByteArray MixedFile()
{
    return "TEAM = Tigers       ;TEAM NAME\r\n"
           "Ann, 7, 52,  05/03/2026, 8:5 1340 42.35,  05/03/2026, 6:4 880 41.00 IRTL1_Script,  "
           "12/03/2026, 9:1 1460 44.10 Standard_Beeptest_Script,  19/03/2026, 3:2 300 30.00 Zz_15m_Script\r\n"
           "Bob, 8, 60,  26/03/2026, 7:3 1100 40.00 IRTL1_Script,  27/03/2026, 2:1 90 30.00 Practice_4m_Script\r\n";
}

ResultsMatrix Read(const QByteArray& file)
{
    ResultsMatrix matrix;
    ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
    return matrix;
}

// "row@date=text" of every cell with a result.
QStringList Cells(const ResultsMatrix& m)
{
    QStringList cells;
    for (std::size_t r = 0; r < m.PlayerNames.size(); ++r)
        for (std::size_t c = 0; c < m.DateTexts.size(); ++c)
            if (!m.ResultTexts[r][c].empty())
                cells << QString::fromStdString(m.PlayerNames[r] + "@" + m.DateTexts[c] + "=" + m.ResultTexts[r][c]);
    return cells;
}

const std::vector<QString> Entries{"IRTL1 Script", "Standard Beeptest Script", "Zz 15m Script"};

} // namespace

class TestResultsByTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void testsInTheChoosersOrderByTheListsNames()
    {
        const ResultsMatrix all = Read(MixedFile());
        const std::vector<std::string> tests = TestsOfResults(all, Entries);
        QCOMPARE(tests, (std::vector<std::string>{"Standard_Beeptest_Script", "IRTL1_Script", "Practice_4m_Script",
                                                  "Zz_15m_Script"}));
        QStringList names;
        for (const std::string& test : tests)
            names << QString::fromStdString(TestDisplayName(test, Entries));
        // A script not in the folder goes by its tag's words.
        QCOMPARE(names, (QStringList{"20 m beep test (standard)", "Intermittent recovery test, level 1",
                                     "Practice 4m Script", "Zz 15m Script"}));
        QCOMPARE(TestDisplayName("", {}), std::string("20 m beep test (standard)"));
        QVERIFY(TestsOfResults(Read("Cy, 3, 60\r\n"), Entries).empty());
    }

    void theMatrixOfOneTest_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("cells");
        // Untagged and tagged standard results are one line; the day's
        // intermittent run does not hide the standard result of that day.
        QTest::newRow("standard") << "Standard_Beeptest_Script" << QStringList{"05/03/2026", "12/03/2026"}
                                  << QStringList{"Ann@05/03/2026=8:5 1340 42.35", "Ann@12/03/2026=9:1 1460 44.10"};
        QTest::newRow("no tag is the standard test")
            << "" << QStringList{"05/03/2026", "12/03/2026"}
            << QStringList{"Ann@05/03/2026=8:5 1340 42.35", "Ann@12/03/2026=9:1 1460 44.10"};
        QTest::newRow("intermittent") << "IRTL1_Script" << QStringList{"05/03/2026", "26/03/2026"}
                                      << QStringList{"Ann@05/03/2026=6:4 880 41.00", "Bob@26/03/2026=7:3 1100 40.00"};
        QTest::newRow("a test nobody ran") << "Nothing_Script" << QStringList() << QStringList();
    }

    void theMatrixOfOneTest()
    {
        QFETCH(QString, test);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, cells);
        const ResultsMatrix all = Read(MixedFile());
        const ResultsMatrix one = MatrixOfTest(all, test.toStdString());
        QStringList shownDates;
        for (const std::string& date : one.DateTexts)
            shownDates << QString::fromStdString(date);
        QCOMPARE(shownDates, dates);
        QCOMPARE(Cells(one), cells);
        // Every player keeps his row, so his colour and legend place.
        QCOMPARE(one.PlayerNames, all.PlayerNames);
        QCOMPARE(one.Scores.size(), all.PlayerNames.size());
        for (const auto& row : one.Scores)
            QCOMPARE(row.size(), one.DateTexts.size());
        // One test per line: no label names its test.
        for (std::size_t c = 0; c < one.DateTexts.size(); ++c)
            QVERIFY(one.ResultTexts[0][c].empty() || one.TestTags[0][c] == TestOfTag(test.toStdString()));
    }

    void theWindowChartsTheChosenTest()
    {
        OpenedWindow opened(MixedFile());
        TVelmoraStatisticsWindow& w = opened.Window;
        msgbox::ClearHistory(); // the Warning about the scripts the folder lacks
        QComboBox* chooser = w.TestComboBox;
        QCOMPARE(chooser->count(), 4);
        QCOMPARE(chooser->itemText(0), QString("20 m beep test (standard)"));
        QCOMPARE(chooser->itemText(1), QString("Intermittent recovery test, level 1"));
        QVERIFY(chooser->isEnabled());
        // The standard test first, its untagged result included.
        QCOMPARE(w.Chart.Matrix.DateTexts, (std::vector<std::string>{"05/03/2026", "12/03/2026"}));
        QCOMPARE(w.Chart.Matrix.ResultTexts[0][0], std::string("8:5 1340 42.35"));
        QCOMPARE(w.Chart.TeamName, std::string("Tigers \u00B7 20 m beep test (standard)"));

        const int drawn = w.RedrawCount;
        chooser->setCurrentIndex(1);
        emit chooser->activated(1);
        QTRY_VERIFY(w.RedrawCount > drawn);
        QCOMPARE(w.Chart.Matrix.DateTexts, (std::vector<std::string>{"05/03/2026", "26/03/2026"}));
        QCOMPARE(w.Chart.TeamName, std::string("Tigers \u00B7 Intermittent recovery test, level 1"));
        QCOMPARE(w.ScrollBarHorizontal->maximum(), 0);
        // The files a coach saves keep the team's name and every test.
        QCOMPARE(w.OfferedFileName("csv"), opened.Folder.File("Tigers statistics 2026-12-13.csv"));
        QCOMPARE(w.AllResults.SavedResults.size(), std::size_t(6));
    }

    void aTeamOfOneTestHasNothingToChoose()
    {
        OpenedWindow opened(ResultsFile(2, 30));
        TVelmoraStatisticsWindow& w = opened.Window;
        QCOMPARE(w.TestComboBox->count(), 1);
        QVERIFY(!w.TestComboBox->isEnabled());
        QCOMPARE(w.Chart.TeamName, std::string("Tigers"));
        QCOMPARE(w.Chart.Matrix.DateTexts.size(), std::size_t(30));
        QCOMPARE(w.ScrollBarHorizontal->value(), 30 - ShownDateColumns);
    }
};

QTEST_MAIN(TestResultsByTest)
#include "test_results_by_test.moc"
