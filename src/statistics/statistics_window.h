#pragma once
// The statistics window: the chart of a team's saved results by date, with
// scrolling through the dates, a left click to zoom on five stages, a player
// highlighted while the pointer rests on the legend name, printing, a PDF
// copy and a CSV export. One test at a time: a chooser lists the tests the
// team has run, the standard 20 m test first. The main window fills Input
// before showing it.

#include "definitions/stage_schedule.h"
#include "platform/locale_facts.h"
#include "statistics/chart_view.h"
#include "statistics/results_matrix.h"
#include "statistics/statistics_trace.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class QTimer;
class TPaintBox;

// What the window needs from the main window for one showing.
struct StatisticsInput {
    QString ProgramFolder;       // ends in "/"
    QString TeamFilePath;        // empty: no team selected
    std::string TeamFileName;    // for the trace
    std::string TeamListName;    // the title when the file has no TEAM line
    bool ResultsUnsaved = false; // results recorded in this run and not saved
    StageSchedule Schedule;      // lap times of the chosen script
    std::string ScriptTag;       // the chosen script's test tag
    environment::LocaleFacts Locale = environment::Locale();
    StatisticsTrace Trace;
};

class TVelmoraStatisticsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TVelmoraStatisticsWindow(QWidget* parent = nullptr);

    StatisticsInput Input;

    // Controls.
    QWidget* Panel1 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* PrintBitBtn = nullptr;
    QPushButton* SavePdfButton = nullptr;
    QPushButton* ExportCsvButton = nullptr;
    QPushButton* TeamReportButton = nullptr;
    QScrollBar* ScrollBarHorizontal = nullptr;
    QLabel* NoticeLabel = nullptr;
    QComboBox* TestComboBox = nullptr;
    QCheckBox* RealTimeCheckBox = nullptr;
    QTimer* Timer1 = nullptr;

    // Every result of the team, the tests it holds (chooser order) and the
    // script list's entries that name them, while the window is open.
    ResultsMatrix AllResults;
    std::vector<std::string> TeamTests;
    std::vector<QString> ScriptEntries;
    std::string TeamTitle; // the team's name, without the test

    // The chart of the chosen test and its off-screen picture, while the
    // window is open.
    StatisticsChart Chart;
    QImage ChartPicture;
    int RedrawCount = 0; // drawings of the picture since start (tests, benchmark)

    // The print dialog: true when confirmed.
    bool PrintDialog1(QPrinter& printer);

    // Handlers.
    void FormActivate();
    void Timer1Timer();
    void FormSequencer();
    void Read_PlayersTxtFile();
    void ScrollBarHorizontalChange(int position);
    // Charts the chooser's test `index`, at its newest dates.
    void TestComboBoxChange(int index);
    // Spaces the dates by their real time apart, or evenly.
    void RealTimeCheckBoxClick(bool checked);
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
    void OKButtonClick();
    void FormClose();
    void PrintBitBtnClick();
    void SavePdfClick();
    void ExportCsvClick();
    void TeamReportClick();
    // A right click on legend name `row`: print with the player highlighted,
    // or save the player's report.
    void LegendNameMenu(int row, const QPoint& globalAt);
    // Saves the report pages of the rows (one player or the whole team) as
    // a PDF the coach chooses; false when cancelled or failed (told).
    bool SavePlayerReports(const std::vector<int>& rows, const QString& offeredName);

    // The chart on the screen: plain, or with the hovered player highlighted.
    // The plain chart is drawn again only when it changed (RequestRedraw, a
    // zoom, a new size); a highlight is drawn over a copy of it.
    void ShowChart();
    // Scrolls the dates by `columns` (negative: back in time), within the
    // scroll bar's range.
    void ScrollDates(int columns);
    // Where the chart stands in the paint box at the window's size.
    ChartPlacement Placement;
    // Draws the chart (and the highlight of row highlight, -1 for none) on a
    // printer's page; shows an Error box and returns false when it fails.
    bool PrintChart(QPrinter& printer, int highlight);
    // "<Team> statistics <yyyy-mm-dd>.<extension>" in the program folder.
    QString OfferedFileName(const QString& extension) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RequestRedraw();
    void ShowNotices(int undrawnPlayers);
    void EndHighlight();
    void LayOut();
    // The chart at the paint box's size: the picture and where it stands.
    void FitPictureToBox();
    QImage plainChart_;
    QImage metricsPicture_{1, 1, QImage::Format_RGB32}; // the texts' measures for the pointer's hit test
    bool plainStale_ = true;
    int pendingWheel_ = 0;
    std::vector<std::pair<QWidget*, QRect>> bottomRight_; // controls that keep their place from the bottom right
    QTimer* redrawTimer_ = nullptr;
    bool open_ = false;
};
