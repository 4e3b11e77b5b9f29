/*
 * A modal dialog that charts a team's saved results. Showing it calls FormActivate, which clears
 * the state and starts Timer1. The timer leads to Read_PlayersTxtFile, which reads the results
 * with ResultSchedules, fills the test chooser and charts the first test through
 * TestComboBoxChange. Changes call RequestRedraw, and a zero-interval timer turns them into one
 * ShowChart. ShowChart keeps the plain chart in plainChart_ and draws a highlight over a copy.
 * open_ is set from the first showing until FormClose and gates the handlers. Every close goes
 * through done and FormClose, which drop the results and pictures.
 */
#include "statistics/statistics_window.h"

#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/screen_size.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "statistics/age_estimates.h"
#include "statistics/results_by_test.h"
#include "statistics/results_chart.h"
#include "statistics/script_schedules.h"
#include "teams/players_file_text.h"
#include "widgets/error_guard.h"
#include "widgets/message_box.h"
#include "widgets/paint_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int PaintBoxWidth = ChartPictureWidth;
constexpr int PaintBoxHeight = ChartPictureHeight;
constexpr int Taller = PaintBoxHeight - 489; // the legend band below the plot; the window grows with it
// The button row and the smallest height move down by the legend band, so the controls stay below
// the chart.
constexpr int ButtonTop = 530 + Taller;
constexpr int MinimumWidth = 897;
constexpr int MinimumHeight = 576 + Taller;

// A button as wide as its caption needs, at least 77 pixels, ending at right.
QPushButton* Button(QWidget* parent, const QString& caption, int right)
{
    auto* button = new QPushButton(caption, parent);
    // A caption whose size hint is 60 pixels gets a 77-pixel button; one of 90 gets 98.
    const int width = std::max(77, button->sizeHint().width() + 8);
    button->setGeometry(right - width, ButtonTop, width, 27);
    // Without this, a focused button would become the default for Enter; only Print is made the
    // default.
    button->setAutoDefault(false);
    return button;
}

// The longest a Warning box lists, so that its OK stays on the screen.
constexpr int WarningLines = 20;

QString ReadingWarning(const ResultsReading& reading, const std::string& selectedTag)
{
    QStringList lines;
    for (const auto& [tag, results] : reading.MissingScripts)
        lines << QString("The script \"%1\" is not in the program folder: %2 %3 of that test %4 charted with the "
                         "selected script \"%5\".")
                     .arg(QString::fromStdString(TestNameOfTag(tag)))
                     .arg(results)
                     .arg(results == 1 ? "result" : "results")
                     .arg(results == 1 ? "is" : "are")
                     .arg(QString::fromStdString(TestNameOfTag(selectedTag)));
    // Missing scripts take at most half the box when results are listed too.
    const bool cellsToo = !reading.Skipped.empty() || !reading.UnreadableDates.empty();
    // With 15 missing scripts and skipped cells: scriptRoom is 10, so 9 script lines are kept,
    // followed by "... and 6 more". After the header there are 11 lines, which leaves room for 9.
    // Twelve cells then give 8 listed and "... and 4 more.", making 20 lines in all.
    const int scriptRoom = cellsToo ? WarningLines / 2 : WarningLines;
    if (lines.size() > scriptRoom) {
        const qsizetype more = lines.size() - (scriptRoom - 1);
        lines = lines.mid(0, scriptRoom - 1);
        lines << QString("... and %1 more tests whose scripts are not in the program folder; their results are "
                         "charted with the selected script.")
                     .arg(more);
    }
    QStringList cells;
    for (const SkippedResult& skipped : reading.Skipped)
        cells << utf8::Text(skipped.Player) + ", " + utf8::Text(skipped.Date) + ": \"" + utf8::Text(skipped.Text) +
                     "\" (" + QString::fromStdString(skipped.Reason) + ")";
    for (const std::string& date : reading.UnreadableDates)
        cells << utf8::Text(date) + " is not a date; its results are shown after all others.";
    if (!cells.isEmpty())
        lines << "Some results could not be read and are not in the chart:";
    const int room = std::max(1, WarningLines - int(lines.size()));
    // When the cells overflow, one place is kept for the "... and N more." line.
    const int listed = int(cells.size()) > room ? room - 1 : int(cells.size());
    lines << cells.mid(0, listed);
    if (listed < cells.size())
        lines << QString("... and %1 more.").arg(cells.size() - listed);
    return lines.join("\n");
}

} // namespace

// Lays the controls out for the smallest window size. The buttons run leftwards from the right
// edge of OK at x 684, each placed by the left edge of the previous one. Handlers are connected
// last, after every control they touch exists.
TVelmoraStatisticsWindow::TVelmoraStatisticsWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Player Statistics");
    setModal(true);
    // As large as the screen allows: the chart grows with the window; this
    // size is its smallest.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(MinimumWidth, MinimumHeight);
    move(11, 65);

    Panel1 = new QFrame(this);
    auto* panel = static_cast<QFrame*>(Panel1);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 881, 505 + Taller);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    PaintBox1 = new TPaintBox(Panel1);
    PaintBox1->setGeometry(8, 8, PaintBoxWidth, PaintBoxHeight);
    PaintBox1->setMouseTracking(true);
    PaintBox1->setFocusPolicy(Qt::StrongFocus); // the arrow and Page keys scroll the dates
    PaintBox1->installEventFilter(this);

    OKButton = Button(this, "OK", 684);
    PrintBitBtn = Button(this, "Print", OKButton->x() - 19);
    SavePdfButton = Button(this, "Save PDF\u2026", PrintBitBtn->x() - 8);
    ExportCsvButton = Button(this, "Export CSV\u2026", SavePdfButton->x() - 8);
    TeamReportButton = Button(this, "Team Report\u2026", ExportCsvButton->x() - 8);
    PrintBitBtn->setDefault(true);
    // Focus goes from OK through the save, export and report buttons and ends on Print, the
    // default.
    setTabOrder(OKButton, SavePdfButton);
    setTabOrder(SavePdfButton, ExportCsvButton);
    setTabOrder(ExportCsvButton, TeamReportButton);
    setTabOrder(TeamReportButton, PrintBitBtn);

    ScrollBarHorizontal = new QScrollBar(Qt::Horizontal, this);
    // The test chooser above the dates' scroll bar, under the chart's right end.
    TestComboBox = new QComboBox(this);
    TestComboBox->setGeometry(704, 514 + Taller, 177, 22);
    TestComboBox->setToolTip("The test whose results the chart shows");
    TestComboBox->setAccessibleName("Test");
    ScrollBarHorizontal->setGeometry(704, 538 + Taller, 177, 15);
    RealTimeCheckBox = new QCheckBox("Dates by real time", this);
    RealTimeCheckBox->setGeometry(704, 555 + Taller, 177, 18);
    RealTimeCheckBox->setToolTip("Space the dates by the time between them: a long gap looks long");
    // The range is empty until a test is charted; one page step scrolls a screen of date columns.
    ScrollBarHorizontal->setRange(0, 0);
    ScrollBarHorizontal->setSingleStep(1);
    ScrollBarHorizontal->setPageStep(ShownDateColumns);

    NoticeLabel = new QLabel(this);
    NoticeLabel->setGeometry(8, 516 + Taller, TeamReportButton->x() - 14, 56);
    NoticeLabel->setWordWrap(true);
    NoticeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // These are the places at the smallest size; LayOut shifts them by however much the window has
    // grown.
    for (QWidget* control :
         std::initializer_list<QWidget*>{OKButton, PrintBitBtn, SavePdfButton, ExportCsvButton, TeamReportButton,
                                         TestComboBox, ScrollBarHorizontal, RealTimeCheckBox})
        bottomRight_.emplace_back(control, control->geometry());

    Timer1 = new QTimer(this);
    // The file is read from the event loop after the show, not inside showEvent.
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    // A zero-interval single shot gathers all RequestRedraw calls made in one pass of the event
    // loop into one drawing.
    redrawTimer_->setInterval(0);

    connect(Timer1, &QTimer::timeout, this, [this] { Guarded(this, [this] { Timer1Timer(); }); });
    connect(redrawTimer_, &QTimer::timeout, this, [this] {
        // A redraw still queued when the window closes does nothing, since FormClose clears open_.
        if (open_ && Chart.View.ChartRedrawRequested) {
            ShowChart();
            Chart.View.ChartRedrawRequested = false;
        }
    });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { Guarded(this, [this] { PrintBitBtnClick(); }); });
    connect(SavePdfButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SavePdfClick(); }); });
    connect(ExportCsvButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ExportCsvClick(); }); });
    connect(TeamReportButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { TeamReportClick(); }); });
    // activated is emitted only for the user's choice, so the programmatic selection in
    // Read_PlayersTxtFile does not come through here.
    connect(TestComboBox, &QComboBox::activated, this,
            [this](int index) { Guarded(this, [this, index] { TestComboBoxChange(index); }); });
    connect(RealTimeCheckBox, &QCheckBox::toggled, this, [this](bool checked) { RealTimeCheckBoxClick(checked); });
    connect(ScrollBarHorizontal, &QScrollBar::valueChanged, this,
            [this](int position) { ScrollBarHorizontalChange(position); });
}

void TVelmoraStatisticsWindow::showEvent(QShowEvent* event)
{
    // The window is taller than the screen of a small laptop leaves below
    // its usual place: move it up so that its buttons stay on the screen.
    const QSize screen = environment::ScreenSize();
    // With a 768-pixel screen, y at 65 and a frame 720 high, the bottom would reach 785, so the
    // window moves up to y 48.
    if (screen.isValid() && y() + frameGeometry().height() > screen.height())
        move(x(), std::max(0, screen.height() - frameGeometry().height()));
    QDialog::showEvent(event);
    // Once per showing; activations (a box or dialog closing) do not read again.
    if (!open_)
        FormActivate();
}

// Clears everything from a previous showing before the read, so that a blank white picture at the
// box's size is what shows first. The chart keeps its own base resolution, and Placement maps it
// into the box.
void TVelmoraStatisticsWindow::FormActivate()
{
    open_ = true;
    Chart.Matrix = ResultsMatrix();
    AllResults = ResultsMatrix();
    TeamTests.clear();
    TestComboBox->clear();
    Chart.Width = PaintBoxWidth;
    Chart.Height = PaintBoxHeight;
    FitPictureToBox();
    PaintBox1->CopyFrom(ChartPicture);
    PaintBox1->setFocus();
    ResetChartView(Chart.View, PaintBoxWidth);
    // ResetChartView resets the spacing too, so it is taken back from the check box.
    Chart.View.RealTimeSpacing = RealTimeCheckBox->isChecked(); // the coach's choice stays
    setWindowTitle("Player Statistics   -   Left Click to Zoom, Right Click to Print, Mouse Over name to Highlight");
    NoticeLabel->clear();
    Timer1->start();
}

void TVelmoraStatisticsWindow::Timer1Timer()
{
    Timer1->stop();
    FormSequencer();
}

void TVelmoraStatisticsWindow::FormSequencer()
{
    Input.Trace.Line("INTO FormSequencer");
    // Even when the reading fails the window shows what there is.
    Guarded(this, [this] { Read_PlayersTxtFile(); });
    // Requested even when the reading failed, so whatever was read gets drawn.
    RequestRedraw();
}

void TVelmoraStatisticsWindow::Read_PlayersTxtFile()
{
    Input.Trace.Section();
    Input.Trace.Line("Reading Results from " + Input.TeamFileName);
    // Cleared first: a read that throws leaves an empty chart titled with the list's name.
    AllResults = ResultsMatrix();
    TeamTests.clear();
    TeamTitle = Input.TeamListName;
    Chart.Matrix = ResultsMatrix();
    Chart.TeamName = TeamTitle;
    ResultsReading reading;
    // With no team file the reading stays empty, and the chooser still gets the standard test's
    // name.
    if (!Input.TeamFilePath.isEmpty()) {
        const std::vector<std::string> lines = ReadPlayersFileLines(Input.TeamFilePath);
        const QString folder = Input.ProgramFolder;
        // The lambda holds a copy of the folder, and the schedules live only for this reading.
        ResultSchedules schedules(Input.Schedule, Input.ScriptTag,
                                  [folder](const std::string& tag) { return ScheduleOfTaggedScript(folder, tag); });
        reading = ReadResultsMatrix(AllResults, lines, schedules, Input.Locale, clock_source::Today(), Input.Trace);
        // A TEAM line in the file overrides the list's name.
        if (!AllResults.TeamLineName.empty())
            TeamTitle = AllResults.TeamLineName;
    }
    ScriptEntries = Input.ProgramFolder.isEmpty() ? std::vector<QString>() : ScriptEntriesOf(Input.ProgramFolder);
    TeamTests = TestsOfResults(AllResults, ScriptEntries);
    {
        // Signals are blocked while the chooser is refilled; the first test is then charted by the
        // direct call below.
        const QSignalBlocker quiet(TestComboBox);
        TestComboBox->clear();
        for (const std::string& test : TeamTests)
            TestComboBox->addItem(utf8::Text(TestDisplayName(test, ScriptEntries)));
        // With no tests, index 0 is out of range in TestComboBoxChange, so it charts AllResults
        // under the standard test's name.
        if (TeamTests.empty())
            TestComboBox->addItem(utf8::Text(TestDisplayName(StandardTestTag, ScriptEntries)));
        TestComboBox->setCurrentIndex(0);
        // The chooser is enabled only when there is more than one test to choose from.
        TestComboBox->setEnabled(TeamTests.size() > 1);
    }
    TestComboBoxChange(0);

    const int players = int(Chart.Matrix.PlayerNames.size());
    // Rows from ChartedPlayers on are not drawn. With three such rows, three NOT DRAWN lines are
    // traced and ShowNotices gets 3.
    for (int row = ChartedPlayers; row < players; ++row)
        Input.Trace.Line("NOT DRAWN: " + Chart.Matrix.PlayerNames[std::size_t(row)]);
    ShowNotices(std::max(0, players - ChartedPlayers));
    if (!reading.Skipped.empty() || !reading.UnreadableDates.empty() || !reading.MissingScripts.empty()) {
        // The redraw is queued before the warning box is opened.
        RequestRedraw();
        msgbox::Warning(this, ReadingWarning(reading, Input.ScriptTag));
    }
}

void TVelmoraStatisticsWindow::TestComboBoxChange(int index)
{
    // Index -1, or 0 when the team has no tests, charts every result instead.
    const bool known = index >= 0 && std::size_t(index) < TeamTests.size();
    Chart.Matrix = known ? MatrixOfTest(AllResults, TeamTests[std::size_t(index)]) : AllResults;
    // The title names the test where the team has run more than one.
    Chart.TeamName = TeamTitle;
    if (known && TeamTests.size() > 1)
        Chart.TeamName += " \u00B7 " + TestDisplayName(TeamTests[std::size_t(index)], ScriptEntries);
    if (known)
        Input.Trace.Line("CHARTED TEST: " + TeamTests[std::size_t(index)]);
    // The whole name, where the chooser is too narrow for it.
    TestComboBox->setToolTip("The test whose results the chart shows: " + TestComboBox->itemText(std::max(0, index)));

    // The scroll bar ends where the last 22 dates fill the chart; every
    // opening and every test shows the newest dates.
    const int dates = int(Chart.Matrix.DateTexts.size());
    // With 30 dates and 22 shown columns, last is 8: the range is 0 to 8 and dates 8 to 29 show.
    // With 10 dates, last is 0.
    const int last = std::max(0, dates - ShownDateColumns);
    {
        // The bar's signal is blocked, so FirstDateColumn is set directly below.
        const QSignalBlocker quiet(ScrollBarHorizontal);
        ScrollBarHorizontal->setRange(0, last);
        ScrollBarHorizontal->setValue(last);
    }
    Chart.View.FirstDateColumn = last;
    Chart.View.DateDays = Chart.Matrix.DateDays;
    // The hovered row is cleared because the rows belong to the test charted before.
    Chart.View.HoveredPlayer = -1;
    if (open_)
        RequestRedraw();
}

void TVelmoraStatisticsWindow::ShowNotices(int undrawnPlayers)
{
    QStringList notices;
    // A count of 0 adds no notice; with no unsaved results either, the empty text clears the
    // label.
    if (undrawnPlayers == 1)
        notices << QString("The chart shows the first %1 players; 1 more player in the file is not drawn.")
                       .arg(ChartedPlayers);
    else if (undrawnPlayers > 1)
        notices << QString("The chart shows the first %1 players; %2 more players in the file are not drawn.")
                       .arg(ChartedPlayers)
                       .arg(undrawnPlayers);
    if (Input.ResultsUnsaved)
        notices << "Results recorded in this run are not saved yet; they are not in the chart.";
    NoticeLabel->setText(notices.join("\n"));
}

void TVelmoraStatisticsWindow::RequestRedraw()
{
    // The plain chart is marked stale and the zero timer restarted; repeated calls before it fires
    // give a single ShowChart.
    Chart.View.ChartRedrawRequested = true;
    plainStale_ = true;
    redrawTimer_->start();
}

void TVelmoraStatisticsWindow::FitPictureToBox()
{
    const QSize box = PaintBox1->size();
    // Placement maps the chart's own size into the box. The picture takes the box's size, and the
    // kept plain chart is dropped.
    Placement = PlaceChart(box, Chart.Width, Chart.Height);
    ChartPicture = QImage(box, QImage::Format_RGB32);
    ChartPicture.fill(Qt::white);
    plainChart_ = QImage();
    plainStale_ = true;
}

void TVelmoraStatisticsWindow::ShowChart()
{
    // Nothing is drawn before FormActivate or after FormClose.
    if (ChartPicture.isNull())
        return;
    auto placed = [this](QPainter& canvas) {
        canvas.translate(Placement.Offset);
        canvas.scale(Placement.Scale, Placement.Scale);
    };
    // The plain chart is drawn again only when it is stale or the picture changed size. Hover
    // changes reuse the kept one.
    if (plainStale_ || plainChart_.size() != ChartPicture.size()) {
        plainChart_ = QImage(ChartPicture.size(), QImage::Format_RGB32);
        plainChart_.fill(Qt::white);
        QPainter canvas(&plainChart_);
        placed(canvas);
        DrawBeepTestResults(canvas, Chart, 1, 1, 1);
        plainStale_ = false;
    }
    // QImage shares its data until painted on, so drawing the highlight below copies it and
    // plainChart_ stays plain.
    ChartPicture = plainChart_;
    if (Chart.View.HoveredPlayer != -1) {
        QPainter canvas(&ChartPicture);
        placed(canvas);
        DrawHighlitedPlayer(canvas, Chart, Chart.View.HoveredPlayer, 1, 1, 1);
    }
    // Updated here as well, so the next mouse move compares with what is actually shown.
    Chart.View.PreviousHoveredPlayer = Chart.View.HoveredPlayer;
    ++RedrawCount;
    PaintBox1->CopyFrom(ChartPicture);
}

void TVelmoraStatisticsWindow::ScrollDates(int columns)
{
    // Summed in long long so that no column count can overflow. From value 8 with a maximum of 8,
    // +22 clamps to 8.
    const long long wanted = (long long)ScrollBarHorizontal->value() + columns;
    ScrollBarHorizontal->setValue(
        int(std::clamp<long long>(wanted, ScrollBarHorizontal->minimum(), ScrollBarHorizontal->maximum())));
}

void TVelmoraStatisticsWindow::LayOut()
{
    // A window 1000 wide gives wider 103: the panel becomes 984 wide and each bottom-right control
    // moves 103 to the right.
    const int wider = std::max(0, width() - MinimumWidth);
    const int taller = std::max(0, height() - MinimumHeight);
    Panel1->setGeometry(8, 8, 881 + wider, 505 + Taller + taller);
    PaintBox1->setGeometry(8, 8, PaintBoxWidth + wider, PaintBoxHeight + taller);
    for (const auto& [control, place] : bottomRight_)
        control->setGeometry(place.translated(wider, taller));
    // The label's width follows the new place of TeamReportButton.
    NoticeLabel->setGeometry(8, 516 + Taller + taller, TeamReportButton->x() - 14, 56);
}

void TVelmoraStatisticsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Guards resize calls that come before the constructor has made the panel.
    if (!Panel1)
        return;
    LayOut();
    // The picture is refitted only when its size no longer matches the box.
    if (!ChartPicture.isNull() && ChartPicture.size() != PaintBox1->size()) {
        FitPictureToBox();
        if (open_)
            RequestRedraw();
    }
}

void TVelmoraStatisticsWindow::keyPressEvent(QKeyEvent* event)
{
    const int columns = DateScrollOfKey(event->key());
    // Modified keys, keys that do not scroll, and any key while closed go on to QDialog, which
    // handles Escape through reject.
    if (open_ && columns != 0 && event->modifiers() == Qt::NoModifier) {
        ScrollDates(columns);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TVelmoraStatisticsWindow::RealTimeCheckBoxClick(bool checked)
{
    Chart.View.RealTimeSpacing = checked;
    if (open_)
        RequestRedraw();
}

void TVelmoraStatisticsWindow::ScrollBarHorizontalChange(int position)
{
    // TestComboBoxChange sets this itself while the bar's signals are blocked.
    Chart.View.FirstDateColumn = position;
    if (open_)
        RequestRedraw();
}

void TVelmoraStatisticsWindow::PaintBox1MouseMove(int x, int y)
{
    if (ChartPicture.isNull())
        return;
    ChartView& view = Chart.View;
    {
        // Measured on a picture of the chart's own resolution: painting on
        // the shown one would copy the kept chart at every move.
        const QPoint at = ChartPointOf(Placement, QPoint(x, y));
        // The 1-by-1 picture gives the painter only its font measures for the hit test on the
        // legend.
        QPainter canvas(&metricsPicture_);
        view.HoveredPlayer = LegendPlayerAt(canvas, Chart, at.x(), at.y());
    }
    // Drawn only when the hovered row changes, so moving within one name costs no drawing.
    if (view.HoveredPlayer != view.PreviousHoveredPlayer)
        ShowChart();
    view.PreviousHoveredPlayer = view.HoveredPlayer;
}

void TVelmoraStatisticsWindow::EndHighlight()
{
    // Nothing is highlighted, so there is nothing to redraw.
    if (Chart.View.HoveredPlayer == -1 && Chart.View.PreviousHoveredPlayer == -1)
        return;
    Chart.View.HoveredPlayer = -1;
    ShowChart();
}

void TVelmoraStatisticsWindow::PaintBox1MouseDown(Qt::MouseButton button, int x, int y)
{
    const QPoint at = ChartPointOf(Placement, QPoint(x, y));
    // Any button but the left one opens the menu on a legend name, and prints anywhere else.
    if (button != Qt::LeftButton) {
        int row = -1;
        if (!ChartPicture.isNull()) {
            QPainter canvas(&metricsPicture_);
            row = LegendPlayerAt(canvas, Chart, at.x(), at.y());
        }
        if (row >= 0)
            LegendNameMenu(row, PaintBox1->mapToGlobal(QPoint(x, y)));
        else
            PrintBitBtnClick();
        return;
    }
    ChartView& view = Chart.View;
    // The stage is found from the click's height in chart coordinates, not in paint-box pixels.
    const int stage = StageClicked(at.y());
    ZoomAtStage(view, stage);
    Input.Trace.Line("StageClicked:" + std::to_string(stage) + " TOP STAGE: " + std::to_string(view.TopStage) +
                     "  BOTTOM STAGE: " + std::to_string(view.BottomStage));
    // A zoom changes the plain chart itself, so it is drawn again at once instead of waiting for
    // the timer.
    plainStale_ = true;
    ShowChart();
}

bool TVelmoraStatisticsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The paint box's events are handled only between FormActivate and FormClose.
    if (watched == PaintBox1 && open_) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            PaintBox1MouseMove(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            Guarded(this, [&] { PaintBox1MouseDown(mouse->button(), at.x(), at.y()); });
            return true;
        } else if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint turn = wheel->angleDelta();
            // The vertical turn is used, or the horizontal one when there is no vertical turn.
            ScrollDates(DateScrollOfWheel(pendingWheel_, turn.y() != 0 ? turn.y() : turn.x()));
            return true;
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int columns = DateScrollOfKey(key->key());
            // The paint box holds focus, so the scrolling keys are handled here; other keys carry
            // on to the dialog.
            if (columns != 0 && key->modifiers() == Qt::NoModifier) {
                ScrollDates(columns);
                return true;
            }
        } else if (event->type() == QEvent::Leave) {
            // A highlight lasts while the pointer is on the name, however
            // fast it leaves the chart.
            EndHighlight();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TVelmoraStatisticsWindow::OKButtonClick()
{
    Chart.View.CloseRequested = true;
    // accept leads through done, and so to FormClose.
    accept();
}

void TVelmoraStatisticsWindow::reject()
{
    // Escape takes the OK path.
    OKButtonClick();
}

void TVelmoraStatisticsWindow::done(int result)
{
    // Every way of closing (OK, Escape, accept or reject) ends here, so the state is cleared on
    // each close.
    FormClose();
    QDialog::done(result);
}

void TVelmoraStatisticsWindow::FormClose()
{
    Chart.View.CloseRequested = true;
    // With open_ false, a timer, redraw or event still pending does nothing. The null pictures
    // also make ShowChart and mouse moves return early.
    open_ = false;
    Timer1->stop();
    redrawTimer_->stop();
    Chart.Matrix = ResultsMatrix();
    AllResults = ResultsMatrix();
    ChartPicture = QImage();
    plainChart_ = QImage();
}
