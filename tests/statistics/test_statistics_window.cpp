// The statistics window offscreen: opening and reading once per showing,
// hover highlight, zoom, scrolling, closing, and the notices and boxes a
// coach sees about the file.

#include "statistics/results_chart.h"
#include "statistics/statistics_window.h"
#include "statistics_fixture.h"
#include "widgets/paint_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

using namespace statsfixture;

namespace {

// Sends the event straight to PaintBox1, so the point is in the paint box's own pixels. The button
// is passed both as the event's button and as the held buttons, and NoButton is used for moves.
void Mouse(TVelmoraStatisticsWindow& w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(at), QPointF(w.PaintBox1->mapToGlobal(at)), button, button, Qt::NoModifier);
    QApplication::sendEvent(w.PaintBox1, &event);
}

// Counts only exact pure yellow pixels, the highlight's colour. A count of zero means that no name
// is highlighted.
int YellowPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixelColor(x, y) == QColor(255, 255, 0);
    return count;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void opensAtTheNewestDatesAndReadsOncePerShowing()
    {
        // ResultsFile(3, 30) has 3 players and 30 dates. The view shows 22 date columns, so the
        // scroll range ends at 30 - 22 = 8.
        OpenedWindow opened(ResultsFile(3, 30));
        TVelmoraStatisticsWindow& w = opened.Window;
        CollectedTrace& trace = opened.Trace;
        QCOMPARE(w.windowTitle(),
                 QString("Player Statistics   -   Left Click to Zoom, Right Click to Print, Mouse Over "
                         "name to Highlight"));
        QCOMPARE(w.Chart.Matrix.PlayerNames.size(), std::size_t(3));
        QCOMPARE(w.ScrollBarHorizontal->maximum(), 8);
        QCOMPARE(w.ScrollBarHorizontal->value(), 8);
        QCOMPARE(w.Chart.View.FirstDateColumn, 8);
        // After the first showing, the file has been read exactly once.
        QVERIFY(Occurrences(*trace.Text, "INTO FormSequencer\r\n\n\r\n\rReading Results from TigersPlayers.txt\r\n") ==
                1);

        // Activations do not read again; idle, nothing is drawn.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
        // RedrawCount is kept before the wait. If it is unchanged 300 ms later, neither the
        // activation nor idle time triggered a redraw.
        const int drawn = w.RedrawCount;
        QTest::qWait(300);
        QCOMPARE(w.RedrawCount, drawn);
        QCOMPARE(Occurrences(*trace.Text, "Reading Results from"), 1);

        // Every showing opens at the newest dates, wherever the last one
        // was scrolled to.
        w.ScrollBarHorizontal->setValue(0);
        // Moving the scroll bar sets FirstDateColumn at once.
        QCOMPARE(w.Chart.View.FirstDateColumn, 0);
        // Reopening reads the file a second time and resets the view to column 8, even though the
        // user had scrolled to 0.
        opened.Reopen();
        QCOMPARE(Occurrences(*trace.Text, "Reading Results from"), 2);
        QCOMPARE(w.Chart.View.FirstDateColumn, 8);
        QCOMPARE(w.ScrollBarHorizontal->value(), 8);
    }

    void hoverHighlightsTheNameUnderThePointer()
    {
        OpenedWindow opened(ResultsFile(3, 5));
        TVelmoraStatisticsWindow& w = opened.Window;
        // Before any pointer movement, no player is hovered and the picture has no yellow.
        QCOMPARE(w.Chart.View.HoveredPlayer, -1);
        QCOMPARE(YellowPixels(w.PaintBox1->Shown()), 0);

        // Name rows are 20 pixels apart: row 0 is at y 506 and row 1 at y 526, both at x 62.
        Mouse(w, QEvent::MouseMove, QPoint(62, 506)); // row 0's name
        QCOMPARE(w.Chart.View.HoveredPlayer, 0);
        QVERIFY(YellowPixels(w.PaintBox1->Shown()) > 100);
        // The highlight must survive a plain repaint, so it is drawn from View.HoveredPlayer and
        // not only on a mouse move.
        w.PaintBox1->repaint();
        QVERIFY(YellowPixels(w.PaintBox1->Shown()) > 100);

        Mouse(w, QEvent::MouseMove, QPoint(62, 526)); // row 1's name
        QCOMPARE(w.Chart.View.HoveredPlayer, 1);
        // Moving off every name resets HoveredPlayer to -1 and removes all yellow.
        Mouse(w, QEvent::MouseMove, QPoint(400, 200)); // the open chart
        QCOMPARE(w.Chart.View.HoveredPlayer, -1);
        QCOMPARE(YellowPixels(w.PaintBox1->Shown()), 0);

        // Every opening starts with nothing hovered.
        Mouse(w, QEvent::MouseMove, QPoint(62, 506));
        opened.Reopen();
        QCOMPARE(w.Chart.View.HoveredPlayer, -1);
        QCOMPARE(YellowPixels(w.PaintBox1->Shown()), 0);
    }

    void leftClicksZoomAndUnzoom()
    {
        OpenedWindow opened(ResultsFile(2, 3));
        TVelmoraStatisticsWindow& w = opened.Window;
        CollectedTrace& trace = opened.Trace;
        // y 260 is stage 9. The zoom keeps two stages on each side, 7 to 11, and StageScale 5 is
        // that number of stages.
        Mouse(w, QEvent::MouseButtonPress, QPoint(300, 260), Qt::LeftButton);
        QVERIFY(w.Chart.View.Zoomed);
        QCOMPARE(w.Chart.View.TopStage, 11);
        QCOMPARE(w.Chart.View.BottomStage, 7);
        QCOMPARE(w.Chart.View.StageScale, 5);
        QVERIFY(Occurrences(*trace.Text, "StageClicked:9 TOP STAGE: 11  BOTTOM STAGE: 7\r\n") == 1);

        // While the view is zoomed, this click restores the full range, with 20 as the top stage.
        Mouse(w, QEvent::MouseButtonPress, QPoint(300, 450), Qt::LeftButton); // stage 0: back to the full view
        QVERIFY(!w.Chart.View.Zoomed);
        QCOMPARE(w.Chart.View.TopStage, 20);
        // Zooming on stage 0 cannot go down to stage -2, so the window of five stages becomes 0 to
        // 4.
        Mouse(w, QEvent::MouseButtonPress, QPoint(300, 450), Qt::LeftButton);
        QCOMPARE(w.Chart.View.TopStage, 4);
        QCOMPARE(w.Chart.View.BottomStage, 0);
        const int drawn = w.RedrawCount;
        // A click below the lowest stage leaves the stages unchanged but still causes exactly one
        // redraw.
        Mouse(w, QEvent::MouseButtonPress, QPoint(300, 470), Qt::LeftButton); // below the stages: no change
        QCOMPARE(w.Chart.View.TopStage, 4);
        QCOMPARE(w.RedrawCount, drawn + 1);
    }

    void scrollingRedraws()
    {
        OpenedWindow opened(ResultsFile(2, 25));
        TVelmoraStatisticsWindow& w = opened.Window;
        const int drawn = w.RedrawCount;
        // The column changes at once, but the redraw may come later, so QTRY_VERIFY polls for it.
        w.ScrollBarHorizontal->setValue(1);
        QCOMPARE(w.Chart.View.FirstDateColumn, 1);
        QTRY_VERIFY(w.RedrawCount > drawn);
    }

    void okAndEscapeClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("OK") << false;
        QTest::newRow("Escape") << true;
    }

    // Both ways of closing give Accepted. Closing stops Timer1, releases ChartPicture and empties
    // the matrix, so a closed window holds no results.
    void okAndEscapeClose()
    {
        QFETCH(bool, escape);
        OpenedWindow opened(ResultsFile(2, 3));
        TVelmoraStatisticsWindow& w = opened.Window;
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.OKButton->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.Chart.View.CloseRequested);
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(w.ChartPicture.isNull());
        QVERIFY(w.Chart.Matrix.PlayerNames.empty());
    }

    void closingBeforeTheFirstReadingReadsNothing()
    {
        // The window is used without OpenStatistics, so only its own show is tested.
        testsupport::ProgramFolder folder("Korvalindesset", false);
        folder.Write("TigersPlayers.txt", ResultsFile(2, 3));
        TVelmoraStatisticsWindow w;
        w.Input.TeamFilePath = folder.File("TigersPlayers.txt");
        w.show();
        // OK is clicked right after show. The 200 ms wait lets any delayed reading run; if none
        // runs, there are no names and no redraws.
        w.OKButton->click();
        QTest::qWait(200);
        QVERIFY(w.Chart.Matrix.PlayerNames.empty());
        QCOMPARE(w.RedrawCount, 0);
    }

    void whatTheCoachIsTold_data()
    {
        // An empty file is not written at all, so the file is missing or no name is given.
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QString>("title");
        // Only one box is expected. If several appear, they are joined with "|" and the row fails.
        QTest::addColumn<QString>("box"); // "Title: text" of the one box, or empty
        QTest::addColumn<QString>("notice");

        // The file's own TEAM line overrides the name taken from the file.
        QTest::newRow("the file's own team line is the title")
            << ResultsFile(1, 1, "TEAM = Lions       ;TEAM NAME") << "TigersPlayers.txt" << false << "Lions"
            << ""
            << "";
        // Without a team line, the title comes from the list's name, "Tigers".
        QTest::newRow("without a team line, the list's name")
            << ResultsFile(1, 1, "") << "TigersPlayers.txt" << false << "Tigers"
            << ""
            << "";
        QTest::newRow("no team selected: an empty chart") << QByteArray() << "" << false << "Tigers"
                                                          << ""
                                                          << "";
        // A missing file gives an error box, not a notice.
        QTest::newRow("missing file") << QByteArray() << "TigersPlayers.txt" << false << "Tigers"
                                      << "Korvalindesset: File not found"
                                      << "";
        // "DNF" is not a result, so the cell is dropped. 31/02/2026 is not a date, so its results
        // are kept but drawn after all other dates. Each problem is listed once.
        QTest::newRow("bad cells are listed once")
            << QByteArray("Ann, 1, 2, 12/03/2026, DNF, 19/03/2026, 8:1 1 1, 31/02/2026, 7:1 1 1\r\n")
            << "TigersPlayers.txt" << false << "Tigers"
            << "Warning: Some results could not be read and are not in the chart:\nAnn, 12/03/2026: \"DNF\" (not a "
               "result)\n31/02/2026 is not a date; its results are shown after all others."
            << "";
        QTest::newRow("unsaved results")
            << ResultsFile(1, 1) << "TigersPlayers.txt" << true << "Tigers"
            << ""
            << "Results recorded in this run are not saved yet; they are not in the chart.";
        // With 43 players, 40 are drawn and the notice counts the other 3.
        QTest::newRow("more than forty players")
            << ResultsFile(43, 2) << "TigersPlayers.txt" << false << "Tigers"
            << ""
            << "The chart shows the first 40 players; 3 more players in the file are not drawn.";
        // With exactly one extra player, the notice uses the singular: "1 more player ... is".
        QTest::newRow("one player more than forty")
            << ResultsFile(41, 2) << "TigersPlayers.txt" << false << "Tigers"
            << ""
            << "The chart shows the first 40 players; 1 more player in the file is not drawn.";
        // A leading minus makes the whole cell "not a result".
        QTest::newRow("a sign before the score is a bad cell")
            << QByteArray("Ann, 1, 2, 12/03/2026, -3:2 1 1, 19/03/2026, 8:1 1 1\r\n") << "TigersPlayers.txt" << false
            << "Tigers"
            << "Warning: Some results could not be read and are not in the chart:\nAnn, 12/03/2026: \"-3:2 1 1\" (not "
               "a result)"
            << "";
        // The tag's underscores are shown as spaces. Both results of the missing script are
        // counted and charted with the selected ScriptTag, also shown with spaces.
        QTest::newRow("a result of a script that is not in the folder")
            << QByteArray(
                   "Ann, 1, 2, 12/03/2026, 8:1 40 30.00 Practice_4m_Script, 19/03/2026, 8:1 1 1 Practice_4m_Script\r\n")
            << "TigersPlayers.txt" << false << "Tigers"
            << "Warning: The script \"Practice 4m Script\" is not in the program folder: 2 results of that test are "
               "charted with the selected script \"Standard Beeptest Script\"."
            << "";
    }

    void whatTheCoachIsTold()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fileName);
        QFETCH(bool, unsaved);
        // FixedToday pins the calendar, so results with fixed dates give the same outcome on any
        // day.
        FixedToday calendar;
        testsupport::ProgramFolder folder("Korvalindesset", false);
        if (!file.isEmpty())
            folder.Write(fileName, file);
        TVelmoraStatisticsWindow w;
        w.Input.ResultsUnsaved = unsaved;
        w.Input.ScriptTag = "Standard_Beeptest_Script";
        CollectedTrace trace;
        OpenStatistics(w, folder, fileName, trace);
        QTEST(QString::fromStdString(w.Chart.TeamName), "title");
        QStringList boxes;
        for (const msgbox::Shown& shown : msgbox::History())
            boxes << shown.Title + ": " + shown.Text.section('\n', 0, shown.Title == "Warning" ? -1 : 0);
        QTEST(boxes.join("|"), "box");
        QTEST(w.NoticeLabel->text(), "notice");
        // A picture is drawn in every row, even when there is no file.
        QVERIFY(!w.PaintBox1->Shown().isNull());
    }

    void aLongWarningStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("badCells");
        QTest::addColumn<int>("missingScripts");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QString cells = "Some results could not be read and are not in the chart:";
        // The 20 lines are the header, 18 cells and "... and 142 more.", covering all 160 cells
        // (18 + 142).
        QTest::newRow("160 bad cells") << 160 << 0 << cells << "... and 142 more.";
        // Scripts are listed before bad cells. The 20 lines are 19 scripts and one closing line,
        // and 19 + 26 = 45.
        QTest::newRow("45 missing scripts")
            << 0 << 45
            << "The script \"Test 00 Script\" is not in the program folder: 1 result of that test is charted "
               "with the selected script \"\"."
            << "... and 26 more tests whose scripts are not in the program folder; their results are charted with the "
               "selected script.";
        QTest::newRow("both") << 160 << 45
                              << "The script \"Test 00 Script\" is not in the program folder: 1 result "
                                 "of that test is charted with the selected script \"\"."
                              << "... and 152 more.";
    }

    void aLongWarningStaysOnTheScreen()
    {
        QFETCH(int, badCells);
        QFETCH(int, missingScripts);
        // One player, Ann. Each bad cell gets its own day from 1 January 2020. Each missing script
        // gets its own day from 2021, with a two-digit number so that the first script is "Test 00
        // Script".
        QByteArray line = "Ann, 1, 2";
        for (int d = 0; d < badCells; ++d)
            line += ", " + QDate(2020, 1, 1).addDays(d).toString("dd/MM/yyyy").toLatin1() + ", DNF";
        for (int t = 0; t < missingScripts; ++t)
            line += ", " + QDate(2021, 1, 1).addDays(t).toString("dd/MM/yyyy").toLatin1() + ", 5:1 100 30.00 Test_" +
                    QByteArray::number(t).rightJustified(2, '0') + "_Script";
        OpenedWindow opened(line + "\r\n");
        // All problems are gathered into a single box, however many there are.
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        const QStringList lines = msgbox::History().front().Text.split('\n');
        // The line count is printed if the check fails.
        QVERIFY2(lines.size() <= 20, qPrintable(QString::number(lines.size())));
        QTEST(lines.first(), "first");
        QTEST(lines.last(), "last");
        if (badCells > 0)
            QVERIFY(lines.contains("Some results could not be read and are not in the chart:"));
    }

    void aHighlightEndsWhenThePointerLeavesTheChart()
    {
        OpenedWindow opened(ResultsFile(3, 5));
        TVelmoraStatisticsWindow& w = opened.Window;
        Mouse(w, QEvent::MouseMove, QPoint(62, 506));
        QVERIFY(YellowPixels(w.PaintBox1->Shown()) > 100);
        QEvent leave(QEvent::Leave);
        // A Leave event on the paint box alone must end the hover and remove the yellow.
        QApplication::sendEvent(w.PaintBox1, &leave);
        QCOMPARE(w.Chart.View.HoveredPlayer, -1);
        QCOMPARE(YellowPixels(w.PaintBox1->Shown()), 0);
        // Coming back onto the same name highlights it again.
        Mouse(w, QEvent::MouseMove, QPoint(62, 506));
        QCOMPARE(w.Chart.View.HoveredPlayer, 0);
        QVERIFY(YellowPixels(w.PaintBox1->Shown()) > 100);
    }

    void aSmallScreenKeepsTheButtonsInView()
    {
        // The small screen exists only while the window opens. The frame must fit inside 700
        // pixels; on failure the window's y is printed.
        std::optional<environment::ScreenFake> screen(std::in_place, QSize(1024, 700));
        OpenedWindow opened(ResultsFile(1, 1));
        screen.reset();
        QVERIFY2(opened.Window.frameGeometry().bottom() < 700, qPrintable(QString::number(opened.Window.y())));
    }

    // The window grows to any size, the chart with it: texts keep their
    // shape, the pointer finds the names where they are drawn, and the
    // controls keep their places from the bottom right.
    void theChartGrowsWithTheWindow()
    {
        OpenedWindow opened(ResultsFile(3, 30));
        TVelmoraStatisticsWindow& w = opened.Window;
        // At this minimum size, the paint box is 865 by 600 and the scale is 1.0.
        QCOMPARE(w.minimumSize(), QSize(897, 687));
        const QRect okAtFirst = w.OKButton->geometry();
        const int drawn = w.RedrawCount;
        // The window grows by 1000 by 500, and the paint box grows by exactly the same amount,
        // from 865 by 600 to 1865 by 1100.
        w.resize(1897, 1187);
        QTRY_VERIFY(w.RedrawCount > drawn);
        QCOMPARE(w.PaintBox1->size(), QSize(1865, 1100));
        QCOMPARE(w.ChartPicture.size(), QSize(1865, 1100));
        // The scale is the smaller ratio: 1100 / 600 ≈ 1.83 is below 1865 / 865 ≈ 2.16, so height
        // limits it.
        QCOMPARE(w.Placement.Scale, 1100.0 / 600.0);
        // The OK button moves by the whole resize delta, so it stays anchored to the bottom right.
        QCOMPARE(w.OKButton->geometry(), okAtFirst.translated(1000, 500));
        const std::vector<QWidget*> controls{w.OKButton, w.TestComboBox, w.ScrollBarHorizontal, w.TeamReportButton,
                                             w.NoticeLabel};
        for (QWidget* control : controls)
            QVERIFY(w.rect().contains(control->geometry()));
        // The paint box's geometry is mapped by Panel1's position to window coordinates before the
        // overlap check.
        QVERIFY(!w.PaintBox1->geometry().translated(w.Panel1->pos()).intersects(w.OKButton->geometry()));

        // The first name's place at this size: the highlight comes and goes.
        auto onScreen = [&](QPoint chartPoint) {
            // Maps a chart point by Scale and Offset, then adds a pixel so that rounding cannot
            // land just outside the target.
            return (QPointF(chartPoint) * w.Placement.Scale + w.Placement.Offset).toPoint() + QPoint(1, 1);
        };
        Mouse(w, QEvent::MouseMove, onScreen(QPoint(62, 506)));
        QCOMPARE(w.Chart.View.HoveredPlayer, 0);
        // The highlight is scaled too, so it now covers more than 400 yellow pixels.
        QVERIFY(YellowPixels(w.PaintBox1->Shown()) > 400);
        Mouse(w, QEvent::MouseMove, onScreen(QPoint(430, 300)));
        QCOMPARE(w.Chart.View.HoveredPlayer, -1);
        QCOMPARE(YellowPixels(w.PaintBox1->Shown()), 0);
        // A click at stage 9's height zooms on stages 7 to 11.
        Mouse(w, QEvent::MouseButtonPress, onScreen(QPoint(400, 260)), Qt::LeftButton);
        QCOMPARE(w.Chart.View.TopStage, 11);

        // Back at the smallest size, everything where it was.
        w.resize(w.minimumSize());
        // Shrinking redraws later, so the size is polled; after that, the scale and OK button are
        // back exactly.
        QTRY_COMPARE(w.ChartPicture.size(), QSize(865, 600));
        QCOMPARE(w.Placement.Scale, 1.0);
        QCOMPARE(w.OKButton->geometry(), okAtFirst);
    }

    void keysAndTheWheelScrollTheDates_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("wheel");
        QTest::addColumn<int>("first");
        // 60 dates: the newest 22 from column 38 at opening.
        QTest::newRow("left arrow") << QList<int>{Qt::Key_Left} << QList<int>{} << 37;
        // The right arrow at column 38 is already at the end, so it stays there.
        QTest::newRow("right arrow at the end") << QList<int>{Qt::Key_Right} << QList<int>{} << 38;
        // Each page is 22 columns: 38 - 22 = 16, then 16 - 22 is held at 0.
        QTest::newRow("page up twice") << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp} << QList<int>{} << 0;
        // Home goes to 0, then a page down goes to 22.
        QTest::newRow("home then page down") << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << QList<int>{} << 22;
        QTest::newRow("home then end") << QList<int>{Qt::Key_Home, Qt::Key_End} << QList<int>{} << 38;
        // 360 is three notches of 120, each one column back: 38 - 3 = 35.
        QTest::newRow("wheel: three notches forward") << QList<int>{} << QList<int>{360} << 35;
        // The turns add up to 180, one and a half notches, so the view moves one column and half a
        // notch is left over.
        QTest::newRow("wheel: small turns add up") << QList<int>{} << QList<int>{60, 30, 30, 60} << 37;
        // 240 - 120 is one net notch: 37.
        QTest::newRow("wheel: forward and back") << QList<int>{} << QList<int>{240, -120} << 37;
    }

    void keysAndTheWheelScrollTheDates()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, wheel);
        OpenedWindow opened(ResultsFile(2, 60));
        TVelmoraStatisticsWindow& w = opened.Window;
        QCOMPARE(w.Chart.View.FirstDateColumn, 38);
        for (int key : keys)
            QTest::keyClick(w.PaintBox1, Qt::Key(key));
        for (int turn : wheel) {
            // Each turn is sent as a vertical angle delta at local point (100, 100).
            QWheelEvent event(QPointF(100, 100), QPointF(w.PaintBox1->mapToGlobal(QPoint(100, 100))), QPoint(),
                              QPoint(0, turn), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.PaintBox1, &event);
        }
        QTEST(w.Chart.View.FirstDateColumn, "first");
        // The scroll bar follows the column set by keys and the wheel.
        QCOMPARE(w.ScrollBarHorizontal->value(), w.Chart.View.FirstDateColumn);
        // The keys work wherever the focus is, but for the test chooser.
        w.OKButton->setFocus();
        const int before = w.Chart.View.FirstDateColumn;
        QTest::keyClick(w.OKButton, Qt::Key_Home);
        QCOMPARE(w.Chart.View.FirstDateColumn, 0);
        // Home is still handled when focus is on OK. The guard covers the case where the view was
        // already at 0.
        QVERIFY(before == 0 || w.Chart.View.FirstDateColumn != before);
    }

    // The switch spaces the shown dates by their days; the coach's choice
    // stays for the next opening.
    void theRealTimeSwitch()
    {
        // The dates are 1 January, 8 January and 1 July 2026, which are 181 days apart.
        QByteArray file = "Ann, 1, 2,  01/01/2026, 8:1 1 1,  08/01/2026, 8:1 1 1,  01/07/2026, 8:1 1 1\r\n";
        OpenedWindow opened(file);
        TVelmoraStatisticsWindow& w = opened.Window;
        // Evenly spaced, the second date column sits at x 110.
        QCOMPARE(DateColumnX(w.Chart.View, 1), 110);
        const int drawn = w.RedrawCount;
        w.RealTimeCheckBox->click();
        QTRY_VERIFY(w.RedrawCount > drawn);
        // 7 × 70 / 181 ≈ 2.7, so 77.7 becomes 78.
        QCOMPARE(DateColumnX(w.Chart.View, 1), 78); // 75 + 7 days of 181 over 70 pixels
        // After reopening, RealTimeSpacing is still on and the column keeps the same place.
        opened.Reopen();
        QVERIFY(w.Chart.View.RealTimeSpacing);
        QCOMPARE(DateColumnX(w.Chart.View, 1), 78); // 75 + 7 days of 181 over 70 pixels
        QVERIFY(w.rect().contains(w.RealTimeCheckBox->geometry()));
    }

    void everyButtonShowsItsWholeCaption()
    {
        OpenedWindow opened(ResultsFile(1, 1));
        for (QPushButton* button : opened.Window.findChildren<QPushButton*>()) {
            // A button narrower than its size hint cuts off its caption; on failure, that caption
            // is printed.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            QVERIFY(opened.Window.rect().contains(button->geometry()));
        }
        // The notice text must not run under the team report button.
        QVERIFY(!opened.Window.NoticeLabel->geometry().intersects(opened.Window.TeamReportButton->geometry()));
    }
};

QTEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
