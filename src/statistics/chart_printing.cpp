// The statistics window's printed page, its PDF copy, its CSV export and
// the player reports.

#include "statistics/statistics_window.h"

#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/safe_replace.h"
#include "platform/utf8_text.h"
#include "statistics/player_report.h"
#include "statistics/results_chart.h"
#include "statistics/results_csv.h"
#include "widgets/message_box.h"
#include "widgets/paint_box.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

// False means the user cancelled, and nothing is printed.
bool TVelmoraStatisticsWindow::PrintDialog1(QPrinter& printer)
{
    return msgbox::ConfirmPrint(this, printer);
}

void TVelmoraStatisticsWindow::PrintBitBtnClick()
{
    Input.Trace.Section();
    Input.Trace.Line("INTO DIRECT GRAPHICS PRINT KORVALINDESSET FORM");
    // Taken before the modal dialog opens, so the highlight is the player under the pointer when
    // Print was pressed.
    Chart.View.PrintHighlightPlayer = Chart.View.HoveredPlayer;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!PrintDialog1(printer))
        return;
    PrintChart(printer, Chart.View.PrintHighlightPlayer);
    // Redraws the window's chart after printing; a cancelled dialog returns earlier and skips
    // this.
    ShowChart();
}

bool TVelmoraStatisticsWindow::PrintChart(QPrinter& printer, int highlight)
{
    QPainter canvas;
    // begin fails when the printer or the output file cannot be opened. The message names the file
    // when an output file name is set, and the printer otherwise.
    if (!canvas.begin(&printer)) {
        const QString target = printer.outputFileName().isEmpty()
                                   ? "The printer could not be started."
                                   : "The file could not be written:\n" + printer.outputFileName();
        msgbox::Error(this, "The chart was not printed. " + target);
        return false;
    }
    QFont font = canvas.font();
    font.setPointSize(12);
    canvas.setFont(font);
    // The page size in device pixels; ChartPageScales maps the chart's own Width and Height onto
    // it.
    const int pageWidth = printer.width();
    const int pageHeight = printer.height();
    const StatisticsTrace& trace = Input.Trace;
    trace.Line("Printer Page - Height:" + numtext::FixedWidth(pageHeight, 6, 0) +
               " Width:" + numtext::FixedWidth(pageWidth, 6, 0));
    trace.Line("Paintbox     - Height:" + numtext::FixedWidth(Chart.Height, 6, 0) +
               " Width:" + numtext::FixedWidth(Chart.Width, 6, 0));
    trace.Line("Printer Font - Name:" + canvas.font().family().toStdString() +
               " Size:" + std::to_string(canvas.font().pointSize()));
    trace.Line("Printer.Canvas.Font.PixelsPerInch:" + std::to_string(printer.logicalDpiY()) +
               " PaintBox1.Canvas.Font.PixelsPerInch:" + std::to_string(PaintBox1->logicalDpiY()));
    const PageScales scales = ChartPageScales(pageWidth, pageHeight, Chart.Width, Chart.Height);
    trace.Line("ScaleX:" + std::to_string(scales.ScaleX) + "  ScaleY:" + std::to_string(scales.ScaleY) +
               " PenWidth:" + std::to_string(scales.PenWidth) + " PrintHighlitedPlayer:" + std::to_string(highlight));

    // The highlighted player is drawn after the full chart, so it sits on top; -1 means no
    // highlight.
    DrawBeepTestResults(canvas, Chart, scales.ScaleX, scales.ScaleY, scales.PenWidth);
    if (highlight != -1)
        DrawHighlitedPlayer(canvas, Chart, highlight, scales.ScaleX, scales.ScaleY, scales.PenWidth);
    const bool ended = canvas.end();
    // A failed end and a printer left in its error state both count as failure, so a PDF that
    // could not be finished is reported.
    if (!ended || printer.printerState() == QPrinter::Error) {
        msgbox::Error(this, "The chart was not printed: the printer reported an error.");
        return false;
    }
    return true;
}

QString TVelmoraStatisticsWindow::OfferedFileName(const QString& extension) const
{
    // No separator is put between ProgramFolder and the team title, so the folder text has to
    // supply its own.
    return Input.ProgramFolder + utf8::Text(TeamTitle) + " statistics " + clock_source::Today().toString("yyyy-MM-dd") +
           "." + extension;
}

void TVelmoraStatisticsWindow::SavePdfClick()
{
    const QString path = msgbox::ChooseSaveFile(this, "Save PDF", OfferedFileName("pdf"), "PDF files (*.pdf)");
    if (path.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A4 landscape at 600 dpi whatever printer is installed, so every saved PDF has the same page.
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(path);
    Input.Trace.Line("Saving the chart as " + path.toStdString());
    // Highlights the player hovered now without storing it in PrintHighlightPlayer; PrintChart
    // shows its own error messages.
    PrintChart(printer, Chart.View.HoveredPlayer);
}

void TVelmoraStatisticsWindow::ExportCsvClick()
{
    const QString path = msgbox::ChooseSaveFile(this, "Export CSV", OfferedFileName("csv"), "CSV files (*.csv)");
    if (path.isEmpty())
        return;
    // Every test's results: the file says which test each one is.
    textfile::SafeReplace(path, ResultsCsv(AllResults, Input.Locale, clock_source::Today()));
}

void TVelmoraStatisticsWindow::TeamReportClick()
{
    std::vector<int> rows;
    // Every player in AllResults is included, not only the charted ones.
    for (int row = 0; row < int(AllResults.PlayerNames.size()); ++row)
        rows.push_back(row);
    // An empty team stops before any save dialog opens.
    if (rows.empty()) {
        msgbox::Warning(this, "The team has no players to report on.");
        return;
    }
    SavePlayerReports(rows, OfferedFileName("pdf").replace(" statistics ", " player reports "));
}

void TVelmoraStatisticsWindow::LegendNameMenu(int row, const QPoint& globalAt)
{
    const QString name = utf8::Text(ShownPlayerName(Chart.Matrix, std::size_t(row)));
    // Returns the index of the chosen entry; any other value, such as a dismissed menu, does
    // nothing.
    const int chosen = msgbox::ChooseFromMenu(
        this, globalAt, {"Print the chart with " + name + " highlighted", "Player report for " + name + "\u2026"});
    if (chosen == 0) {
        PrintBitBtnClick();
    } else if (chosen == 1) {
        // The player's shown name goes straight into the offered file name, and one report is
        // written for that row.
        SavePlayerReports({row}, Input.ProgramFolder + name + " report " +
                                     clock_source::Today().toString("yyyy-MM-dd") + ".pdf");
    }
}

bool TVelmoraStatisticsWindow::SavePlayerReports(const std::vector<int>& rows, const QString& offeredName)
{
    const QString path = msgbox::ChooseSaveFile(this, "Save Player Report", offeredName, "PDF files (*.pdf)");
    if (path.isEmpty())
        return false;
    std::vector<PlayerHistory> histories;
    for (int row : rows)
        histories.push_back(
            HistoryOfPlayer(AllResults, std::size_t(row), Input.Locale, clock_source::Today(), ScriptEntries));
    // Written beside the chosen file and put in its place only when whole.
    QSaveFile file(path);
    // Failing to open and failing to commit give the same message; the file at path changes only
    // when commit succeeds.
    if (!file.open(QIODevice::WriteOnly)) {
        msgbox::Error(this, "The report was not saved. The file could not be written:\n" + path);
        return false;
    }
    // The printed date uses the system locale's short format, while file names use yyyy-MM-dd.
    const QString printedOn = QLocale().toString(clock_source::Today(), QLocale::ShortFormat);
    const int pages = WritePlayerReports(file, histories, TeamTitle, printedOn);
    // commit puts the finished file in place of path; if writing failed, commit fails and any
    // earlier file stays as it was.
    if (!file.commit()) {
        msgbox::Error(this, "The report was not saved. The file could not be written:\n" + path);
        return false;
    }
    // The page count WritePlayerReports returned is only traced.
    Input.Trace.Line("Saved " + std::to_string(pages) + " report pages as " + path.toStdString());
    return true;
}
