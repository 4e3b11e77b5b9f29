// Printing the chart, its PDF copy and the CSV export: one landscape page
// with the whole chart on it, failures reported, the files a coach keeps.

#include "statistics/results_csv.h"
#include "statistics/statistics_window.h"
#include "statistics_fixture.h"
#include "support/file_bytes.h"
#include "widgets/paint_box.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace statsfixture;

namespace {

// pdfinfo's page count and page size line.
QString PdfInfo(const QString& path)
{
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished();
    QString facts;
    for (const QString& line : QString::fromLatin1(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:") || line.startsWith("Page size:"))
            facts += line.simplified() + "\n";
    return facts;
}

// The page rendered in grey at 100 dots per inch.
QImage RenderedPage(const QString& path)
{
    // pdftoppm with -singlefile writes only the first page to stem + ".png". At 100 dpi an A4
    // landscape page is about 1169 by 826 pixels. If pdftoppm fails, no file is written and the
    // QImage comes back null, which the caller checks.
    const QString stem = path + "-page";
    QProcess::execute("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", path, stem});
    return QImage(stem + ".png");
}

// Rows (or columns) in which more than `share` of the pixels are dark.
QList<int> DarkLines(const QImage& page, bool rows, double share)
{
    // A line counts as dark when pixels with grey below 128 number strictly more than share times
    // its length. With share 0.6, a row 1169 pixels wide needs at least 702 dark pixels.
    QList<int> lines;
    const int count = rows ? page.height() : page.width();
    const int length = rows ? page.width() : page.height();
    for (int i = 0; i < count; ++i) {
        int dark = 0;
        for (int j = 0; j < length; ++j)
            dark += qGray(rows ? page.pixel(j, i) : page.pixel(i, j)) < 128;
        if (dark > share * length)
            lines << i;
    }
    return lines;
}

// The file's existence is checked before the poppler tools are looked for, so a missing PDF fails
// even on machines that skip the rest.
void CheckOneLandscapePageWithTheWholeBox(const QString& path)
{
    QVERIFY(QFile::exists(path));
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdftoppm) are not installed");
    // PdfInfo collapses pdfinfo's padded "Pages:          1" to "Pages: 1" and ends each line with
    // a newline. That newline keeps "Pages: 1\n" from matching a "Pages: 12" line.
    const QString info = PdfInfo(path);
    QVERIFY2(info.contains("Pages: 1\n"), qPrintable(info));
    const QImage page = RenderedPage(path);
    QVERIFY(!page.isNull());
    QVERIFY2(page.width() > page.height(), "not landscape");
    // The box's top and bottom edges run across most of the page, its
    // sides down most of the chart; all four lie inside the page.
    const QList<int> rows = DarkLines(page, true, 0.6);
    const QList<int> columns = DarkLines(page, false, 0.5);
    QVERIFY2(rows.size() >= 2 && columns.size() >= 2,
             qPrintable(QString("%1 %2").arg(rows.size()).arg(columns.size())));
    // The first and last dark rows must lie strictly inside the image. They must also be more than
    // half the page apart, so two adjacent rows of one thick line cannot pass as top and bottom.
    QVERIFY(rows.first() > 0 && rows.last() < page.height() - 1 && rows.last() - rows.first() > page.height() / 2);
    QVERIFY(columns.first() > 0 && columns.last() < page.width() - 1 &&
            columns.last() - columns.first() > page.width() / 2);
}

struct PrintFixture : OpenedWindow {
    // Counts how many times the print hook ran, standing in for the print dialog.
    int Dialogs = 0;

    explicit PrintFixture(const QByteArray& file = ResultsFile(6, 12)) : OpenedWindow(file) {}
    // The print dialog is confirmed with the printer writing a PDF to path.
    void PrintTo(const QString& path, bool confirm = true)
    {
        // Replaces the print dialog: it points the printer at a PDF file and returns confirm,
        // where false answers as Cancel. The lambda captures this, so the fixture must outlive
        // every print made through the hook.
        testsupport::Boxes().Print = [this, path, confirm](QPrinter& printer) {
            ++Dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return confirm;
        };
    }
    void SaveAs(const QString& path, QString* offered = nullptr)
    {
        // Stands in for the save dialog. It records the suggested name when offered is given and
        // returns path as the user's choice; the first and third arguments are ignored.
        testsupport::Boxes().SaveFile = [path, offered](const QString&, const QString& suggested, const QString&) {
            if (offered)
                *offered = suggested;
            return path;
        };
    }
};

QByteArray DataFile(const QString& name)
{
    return ReadBytes(QString(KV_TEST_DATA_DIR) + "/statistics/export/" + name);
}

QStringList ErrorBoxes()
{
    QStringList errors;
    // Warnings and other titles are left out, so fixture warnings such as missing scripts do not
    // count as errors.
    for (const msgbox::Shown& shown : msgbox::History())
        if (shown.Title == "Error" || shown.Title == "Korvalindesset")
            errors << shown.Text;
    return errors;
}

} // namespace

class TestChartPrinting : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so each starts from the quiet platform setup.
    void init() { testsupport::QuietPlatform(); }

    void printsOneLandscapePage()
    {
        PrintFixture f;
        const QString pdf = f.Folder.File("printed.pdf");
        f.PrintTo(pdf);
        // The click runs the whole print synchronously, so Dialogs and the trace can be checked
        // right after it.
        f.Window.PrintBitBtn->click();
        QCOMPARE(f.Dialogs, 1);
        QVERIFY(ErrorBoxes().isEmpty());
        QVERIFY(
            f.Trace.Text->find("\n\r\n\rINTO DIRECT GRAPHICS PRINT KORVALINDESSET FORM\r\nPrinter Page - Height:") !=
            std::string::npos);
        // -1 in the trace is a print with no player highlighted.
        QVERIFY(f.Trace.Text->find("PrintHighlitedPlayer:-1\r\n") != std::string::npos);
        CheckOneLandscapePageWithTheWholeBox(pdf);
    }

    void rightClickOnANamePrintsThatPlayerHighlighted()
    {
        PrintFixture f;
        const QString pdf = f.Folder.File("printed.pdf");
        f.PrintTo(pdf);
        TPaintBox* box = f.Window.PaintBox1;
        QMouseEvent move(QEvent::MouseMove, QPointF(62, 526), QPointF(box->mapToGlobal(QPoint(62, 526))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        // A right click on a name offers its menu; its first entry prints.
        QStringList offered;
        // Returning 0 picks the first menu entry, the highlighted print. offered is captured by
        // reference, which holds because sendEvent delivers the press before this scope ends.
        testsupport::Boxes().Menu = [&offered](const QStringList& entries) {
            offered = entries;
            return 0;
        };
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(62, 526), QPointF(box->mapToGlobal(QPoint(62, 526))),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QCOMPARE(offered,
                 (QStringList{"Print the chart with Player 2 highlighted", "Player report for Player 2\u2026"}));
        QCOMPARE(f.Dialogs, 1);
        QVERIFY(f.Trace.Text->find("PrintHighlitedPlayer:1\r\n") != std::string::npos);
        QCOMPARE(f.Window.Chart.View.HoveredPlayer, 1);
        QVERIFY(QFile::exists(pdf));
    }

    void unscriptedDialogsAnswerCancelInTests()
    {
        // No hooks are set, so the print, save-PDF and export dialogs take their default answers;
        // none of them may raise an error box.
        PrintFixture f; // the window's own dialogs
        f.Window.PrintBitBtn->click();
        f.Window.SavePdfButton->click();
        f.Window.ExportCsvButton->click();
        QVERIFY(ErrorBoxes().isEmpty());
    }

    void cancellingThePrintDialogPrintsNothing()
    {
        PrintFixture f;
        const QString pdf = f.Folder.File("printed.pdf");
        f.PrintTo(pdf, false);
        // Only what this click appends is compared. It stops after the marker line, without
        // "Printer Page - Height:", because Cancel ends the print before any page.
        const std::size_t traced = f.Trace.Text->size();
        f.Window.PrintBitBtn->click();
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(f.Trace.Text->substr(traced),
                 std::string("\n\r\n\rINTO DIRECT GRAPHICS PRINT KORVALINDESSET FORM\r\n"));
    }

    void savesAPdfWithoutAPrinter()
    {
        PrintFixture f;
        QString offered;
        const QString pdf = f.Folder.File("chart.pdf");
        f.SaveAs(pdf, &offered);
        f.Window.SavePdfButton->click();
        // The suggested name joins the team name "Tigers" and the fixture's Today date in a file
        // name in the fixture folder.
        QCOMPARE(offered, f.Folder.File("Tigers statistics 2026-12-13.pdf"));
        QVERIFY(ErrorBoxes().isEmpty());
        CheckOneLandscapePageWithTheWholeBox(pdf);
        const QString info = PdfInfo(pdf);
        // 842 x 595 points is A4 with the long side across.
        QVERIFY2(info.contains("Page size: 842 x 595 pts (A4)"), qPrintable(info)); // A4, landscape
    }

    void savePdfPrintsWhatTheCoachSees()
    {
        PrintFixture f;
        TPaintBox* box = f.Window.PaintBox1;
        // Hovering at (62, 506) highlights player 0; the Leave event then clears it. The saved PDF
        // must show no highlight, which is why "PrintHighlitedPlayer:0" must not appear at all.
        QMouseEvent move(QEvent::MouseMove, QPointF(62, 506), QPointF(box->mapToGlobal(QPoint(62, 506))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QCOMPARE(f.Window.Chart.View.HoveredPlayer, 0);
        QEvent leave(QEvent::Leave); // on the way to the button
        QApplication::sendEvent(box, &leave);
        f.SaveAs(f.Folder.File("chart.pdf"));
        f.Window.SavePdfButton->click();
        QVERIFY(f.Trace.Text->find("PrintHighlitedPlayer:-1\r\n") != std::string::npos);
        QVERIFY(f.Trace.Text->find("PrintHighlitedPlayer:0") == std::string::npos);
    }

    void anUnwritableFileIsReported_data()
    {
        QTest::addColumn<bool>("savePdf");
        QTest::newRow("print") << false;
        QTest::newRow("Save PDF") << true;
    }

    void anUnwritableFileIsReported()
    {
        QFETCH(bool, savePdf);
        PrintFixture f;
        // The folder does not exist, so the PDF cannot be opened. The expected QPainter warning is
        // declared so it does not count as an unexpected message.
        const QString pdf = f.Folder.Path() + "no such folder/chart.pdf";
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        if (savePdf) {
            f.SaveAs(pdf);
            f.Window.SavePdfButton->click();
        } else {
            f.PrintTo(pdf);
            f.Window.PrintBitBtn->click();
        }
        // Both routes must report the failure exactly once, mentioning "not printed", and leave no
        // file.
        QCOMPARE(ErrorBoxes().size(), 1);
        QVERIFY(ErrorBoxes().first().contains("not printed"));
        QVERIFY(!QFile::exists(pdf));
    }

    void exportsCsv()
    {
        // input.txt is opened as the team file and the export must equal expected.csv byte for
        // byte.
        PrintFixture f(DataFile("input.txt"));
        QString offered;
        f.SaveAs(f.Folder.File("export.csv"), &offered);
        f.Window.ExportCsvButton->click();
        QCOMPARE(offered, f.Folder.File("Tigers statistics 2026-12-13.csv"));
        QCOMPARE(f.Folder.Read("export.csv"), DataFile("expected.csv"));

        // ErrorBoxes reads the whole history, so a count of 1 also shows that the first,
        // successful export raised no error.
        f.SaveAs(f.Folder.Path() + "no such folder/export.csv");
        f.Window.ExportCsvButton->click();
        QCOMPARE(ErrorBoxes().size(), 1);
    }

    void csvCellsAreNeverFormulas_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        // Only the first character decides. A leading -, +, =, @, tab or carriage return gets an
        // apostrophe; a carriage return or comma anywhere then wraps the field in double quotes.
        QTest::newRow("plain") << "Ann Smith"
                               << "Ann Smith";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("plus") << "+44 Jones"
                              << "'+44 Jones";
        QTest::newRow("equals") << "=SUM(A1)"
                                << "'=SUM(A1)";
        QTest::newRow("at") << "@coach"
                            << "'@coach";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("carriage return, then quoted") << "\rx"
                                                      << "\"'\rx\"";
        QTest::newRow("comma inside is quoted") << "-1,5"
                                                << "\"'-1,5\"";
        QTest::newRow("a minus later on is text") << "Anne-Marie"
                                                  << "Anne-Marie";
    }

    void csvCellsAreNeverFormulas()
    {
        QFETCH(QString, cell);
        // QTEST compares CsvField's output with the current row's "written" column.
        QTEST(QString::fromStdString(CsvField(cell.toStdString())), "written");
    }
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestChartPrinting)
#include "test_chart_printing.moc"
