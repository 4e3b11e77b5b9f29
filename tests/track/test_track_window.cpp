// The main window's track: the paint handler, the runner operations on the
// track picture, and the frame loop's passes, driven by a hand-set clock.

#include "platform/clock.h"
#include "shell/main_window.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "widgets/clip_player.h"
#include "widgets/paint_box.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

constexpr std::int64_t Frequency = 1000000;

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// The main window after start-up on a 1280-pixel screen (track 1064 pixels),
// its counter a hand-set clock.
struct Track {
    testsupport::ProgramFolder Folder;
    testsupport::ManualClock Clock{Frequency};
    std::unique_ptr<TForm1> Form;

    Track()
    {
        Form.reset(CreateApplicationWindows().Form1);
        Form->FormActivate();
    }

    // A run lapping in stage 1 with the given lap time, its last beep and
    // frame now.
    void Lapping(float lapTime)
    {
        RunState& run = Form->Run;
        run.Running = true;
        run.Paused = false;
        run.Resting = false;
        run.Stage = 1;
        Form->Schedule.LapTime[1] = lapTime;
        run.LastBeepCount = Clock.Ticks();
        run.LastFrameCount = Clock.Ticks();
    }

    // The picture with nothing but the track's end lines.
    QImage EndLinesOnly()
    {
        ClearToWhite(Form->TrackPicture, Form->TrackCanvas);
        Form->DrawTrackEnds();
        return Form->TrackPicture;
    }
};

} // namespace

class TestTrackWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { testsupport::QuietPlatform(); }

    void paintCopiesThePictureOnlyWhenAsked()
    {
        Track t;
        TForm1& f = *t.Form;
        QCOMPARE(f.PaintBox1->width(), 1272);
        QCOMPARE(f.Run.TrackLength, 1064);
        f.CopyTrackToScreen();
        const int copies = f.PaintBox1->CopyCount();
        f.TrackPicture.fill(Qt::red);

        f.RepaintRequested = false;
        f.PaintBox1Paint();
        QCOMPARE(f.PaintBox1->CopyCount(), copies);
        QCOMPARE(f.PaintBox1->Shown().pixel(5, 5), qRgb(255, 255, 255));

        f.RepaintRequested = true;
        f.PaintBox1Paint();
        QVERIFY(!f.RepaintRequested);
        QCOMPARE(f.PaintBox1->CopyCount(), copies + 1);
        QCOMPARE(f.PaintBox1->Shown(), f.TrackPicture.copy(0, 0, 1272, f.PaintBox1->height()));

        // The same through a real paint of the box.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.TrackPicture.fill(Qt::blue);
        f.RepaintRequested = true;
        f.PaintBox1->repaint();
        QVERIFY(!f.RepaintRequested);
        QCOMPARE(f.PaintBox1->Shown().pixel(5, 5), qRgb(0, 0, 255));
    }

    void drawRunnerPlacesTheFigure_data()
    {
        QTest::addColumn<float>("elapsed");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("x");
        QTest::newRow("half a lap running right") << 4.5f << 1 << 632;
        QTest::newRow("half a lap running left") << 4.5f << -1 << 632;
        QTest::newRow("lap start running left: the right end line") << 0.0f << -1 << 1164;
        QTest::newRow("lap start running right: the left end line") << 0.0f << 1 << 100;
    }
    void drawRunnerPlacesTheFigure()
    {
        QFETCH(float, elapsed);
        QFETCH(int, direction);
        QFETCH(int, x);
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        ClearToWhite(f.TrackPicture, f.TrackCanvas);
        f.Run.LapElapsed = elapsed;
        f.Run.RunnerDirection = direction;
        f.Run.RunnerX = 500;
        f.DrawRunner(1);
        QCOMPARE(f.Run.RunnerX, x);
        QCOMPARE(f.Run.RunnerY, 300);
        // The end of leg A (24, 30) facing the way it runs; both end lines.
        QVERIFY(IsBlack(f.TrackPicture, x + 23 * direction, 329));
        QVERIFY(IsBlack(f.TrackPicture, 100, 300));
        QVERIFY(IsBlack(f.TrackPicture, 1164, 300));
        QCOMPARE(f.TrackCanvas.Pen.color(), QColor(Qt::black));
        QCOMPARE(f.TrackCanvas.Pen.width(), 2);
    }

    void rubOutLeavesAWhiteThickPen()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        f.Run.LapElapsed = 4.5f;
        f.DrawRunner(3);
        f.RuboutRunner(3);
        QCOMPARE(f.TrackCanvas.Pen.color(), QColor(Qt::white));
        QCOMPARE(f.TrackCanvas.Pen.width(), 8);
        // The next draw sets black and width 2 before it draws.
        f.DrawRunner(4);
        QVERIFY(IsBlack(f.TrackPicture, 632 + 4, 342)); // the foot of leg A, thin and black
        QVERIFY(!IsBlack(f.TrackPicture, 632 + 4 + 3, 342));
    }

    void lapTimeWithoutAPositionLeavesTheRunnerWhereItIs_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<float>("lapTime");
        QTest::newRow("zero lap time") << 1 << 0.0f;
        QTest::newRow("stage beyond the schedule") << 40 << 9.0f;
    }
    void lapTimeWithoutAPositionLeavesTheRunnerWhereItIs()
    {
        QFETCH(int, stage);
        QFETCH(float, lapTime);
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(lapTime);
        f.Run.Stage = stage;
        f.Run.LapElapsed = 4.5f;
        f.Run.RunnerX = 321;
        f.DrawRunner(2);
        QCOMPARE(f.Run.RunnerX, 321);

        // And a pass of the frame loop draws no frame.
        t.Clock.AdvanceSeconds(5.0);
        const int copies = f.PaintBox1->CopyCount();
        f.FramePass();
        QCOMPARE(f.Run.RunnerPose, 1);
        QCOMPARE(f.PaintBox1->CopyCount(), copies);
    }

    void rubOutTheLastPoseErasesThePoseBefore()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        f.Run.LapElapsed = 4.5f;
        const QImage clean = t.EndLinesOnly();
        // RunnerPose names the pose to draw next; the one before it is shown.
        const int shown[] = {4, 1, 2, 3};
        for (int pose = 1; pose <= 4; ++pose) {
            t.EndLinesOnly();
            f.DrawRunner(shown[pose - 1]);
            QVERIFY(f.TrackPicture != clean);
            f.Run.RunnerPose = pose;
            f.RuboutLastRunner();
            QVERIFY2(f.TrackPicture == clean, qPrintable(QString("RunnerPose %1").arg(pose)));
        }
    }

    void framesComeAfterAThirtiethOfTheLap_data()
    {
        QTest::addColumn<float>("lapTime");
        QTest::addColumn<double>("spacing");
        QTest::newRow("9 s lap") << 9.0f << 0.3;
        QTest::newRow("6 s lap") << 6.0f << 0.2;
    }
    void framesComeAfterAThirtiethOfTheLap()
    {
        QFETCH(float, lapTime);
        QFETCH(double, spacing);
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(lapTime);
        const int copies = f.PaintBox1->CopyCount();

        t.Clock.AdvanceSeconds(spacing - 0.001);
        f.FramePass();
        QCOMPARE(f.Run.RunnerPose, 1);
        QCOMPARE(f.PaintBox1->CopyCount(), copies);
        QVERIFY(qAbs(double(f.Run.LapElapsed) - (spacing - 0.001)) < 1e-6);

        t.Clock.AdvanceSeconds(0.002);
        f.FramePass();
        QCOMPARE(f.Run.RunnerPose, 2);
        QCOMPARE(f.Run.LastFrameCount, t.Clock.Ticks());
        QCOMPARE(f.PaintBox1->CopyCount(), copies + 1);
        const int p = qRound((spacing + 0.001) / lapTime * 1064);
        QCOMPARE(f.Run.RunnerX, 100 + p);
        QCOMPARE(f.PaintBox1->Shown(), f.TrackPicture.copy(0, 0, 1272, f.PaintBox1->height()));

        f.FramePass();
        QCOMPARE(f.Run.RunnerPose, 2);
    }

    void atMostThirtyFramesInALap()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        const int copies = f.PaintBox1->CopyCount();
        for (int ms = 0; ms < 9000; ++ms) {
            t.Clock.AdvanceSeconds(0.001);
            f.FramePass();
        }
        const int frames = f.PaintBox1->CopyCount() - copies;
        QVERIFY2(frames >= 29 && frames <= 30, qPrintable(QString::number(frames)));
    }

    void restShowsTheClipOfItsEnd_data()
    {
        QTest::addColumn<float>("totalLaps");
        QTest::addColumn<bool>("right");
        QTest::addColumn<float>("elapsed");
        QTest::newRow("rest at the start") << 0.0f << false << 4.5f;
        QTest::newRow("after 3 laps") << 3.0f << true << 4.5f;
        QTest::newRow("after 4 laps") << 4.0f << false << 4.5f;
        // The runner erased over an end line leaves the line whole.
        QTest::newRow("runner standing on the end line") << 2.0f << false << 0.0f;
    }
    void restShowsTheClipOfItsEnd()
    {
        QFETCH(float, totalLaps);
        QFETCH(bool, right);
        QFETCH(float, elapsed);
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        const QImage clean = t.EndLinesOnly();
        f.Run.LapElapsed = elapsed;
        f.DrawRunner(2);
        f.Run.RunnerPose = 3;
        f.Run.TotalLaps = totalLaps;
        f.Run.Resting = true;
        t.Clock.AdvanceSeconds(2.0);
        const int copies = f.PaintBox1->CopyCount();

        f.FramePass();
        ClipPlayer* shown = right ? f.AnimateRight : f.AnimateLeft;
        ClipPlayer* other = right ? f.AnimateLeft : f.AnimateRight;
        QVERIFY(!shown->isHidden());
        QVERIFY(shown->Active());
        QVERIFY(other->isHidden());
        QVERIFY(!other->Active());
        QCOMPARE(f.Run.LapElapsed, 0.0f);
        QCOMPARE(f.TrackPicture, clean);
        QCOMPARE(f.PaintBox1->CopyCount(), copies + 1);

        // No frames while the rest lasts.
        t.Clock.AdvanceSeconds(5.0);
        f.FramePass();
        QCOMPARE(f.Run.RunnerPose, 3);
        QVERIFY(!shown->isHidden());

        // The end of the rest restarts the lap from now.
        f.Run.Resting = false;
        t.Clock.AdvanceSeconds(0.5);
        f.Run.LastBeepCount = f.Run.LastFrameCount = t.Clock.Ticks();
        f.FramePass();
        QVERIFY(f.AnimateRight->isHidden() && f.AnimateLeft->isHidden());
        QVERIFY(!f.AnimateRight->Active() && !f.AnimateLeft->Active());
        QCOMPARE(f.Run.RunnerPose, 3);
        QCOMPARE(f.TrackPicture, clean);
    }

    void noFramesWhilePaused()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        f.Run.Paused = true;
        f.FramePass();
        for (int i = 0; i < 5; ++i) {
            t.Clock.AdvanceSeconds(1.0);
            f.FramePass();
        }
        QCOMPARE(f.Run.RunnerPose, 1);

        f.Run.Paused = false;
        f.Run.LastBeepCount = f.Run.LastFrameCount = t.Clock.Ticks();
        t.Clock.AdvanceSeconds(0.5);
        f.FramePass();
        f.FramePass();
        QCOMPARE(f.Run.RunnerPose, 2);
    }

    // A resume enables GfxTimer again while the loop still runs: its tick
    // must not start a second loop.
    void oneLoopServesTheRun()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        f.GfxTimer->start();
        f.GfxTimerTimer();
        QCOMPARE(f.Run.GfxTickCount, 1);
        QVERIFY(!f.GfxTimer->isActive());
        QVERIFY(f.FrameLoopRunning());
        const int copies = f.PaintBox1->CopyCount();

        t.Clock.AdvanceSeconds(1.0);
        f.GfxTimerTimer();
        QCOMPARE(f.Run.GfxTickCount, 2);
        QCOMPARE(f.PaintBox1->CopyCount(), copies);

        // The loop goes on by itself, and ends with the run.
        QTRY_COMPARE(f.PaintBox1->CopyCount(), copies + 1);
        QCOMPARE(f.Run.RunnerPose, 2);
        f.Run.Running = false;
        QTRY_VERIFY(!f.FrameLoopRunning());
    }

    // Clearing Running and Paused, as the close handler does, ends a loop
    // that waits for a rest to end, and hides the rest clip.
    void runEndingDuringARestEndsTheLoop()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        f.Run.Resting = true;
        f.Run.TotalLaps = 3.0f;
        f.GfxTimerTimer();
        QVERIFY(!f.AnimateRight->isHidden());

        f.Run.Running = false;
        f.Run.Paused = false;
        QTRY_VERIFY(!f.FrameLoopRunning());
        QVERIFY(f.AnimateRight->isHidden());
        QVERIFY(!f.AnimateRight->Active());
    }

    void closingTheWindowDuringARestEndsTheLoop()
    {
        Track t;
        TForm1& f = *t.Form;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        t.Lapping(9.0f);
        f.Run.Resting = true;
        f.GfxTimerTimer();
        QVERIFY(!f.AnimateLeft->isHidden());
        QVERIFY(f.close());
        QTRY_VERIFY(!f.FrameLoopRunning());
        QVERIFY(f.AnimateLeft->isHidden());
    }

    // A Stop while paused ends the loop's pause wait (it does not poll on
    // until the next Start); the next Start's GfxTimer tick begins a new
    // loop that serves the new run.
    void stopWhilePausedEndsTheLoop()
    {
        Track t;
        TForm1& f = *t.Form;
        t.Lapping(9.0f);
        f.Run.Paused = true;
        f.GfxTimerTimer();
        QTest::qWait(50);
        QVERIFY(f.FrameLoopRunning());
        f.Run.Running = false; // Stop: Paused stays set
        QTRY_VERIFY(!f.FrameLoopRunning());
        QVERIFY(f.Run.Paused);

        t.Lapping(9.0f); // Start clears Paused
        f.GfxTimerTimer();
        QVERIFY(f.FrameLoopRunning());
        const int copies = f.PaintBox1->CopyCount();
        t.Clock.AdvanceSeconds(1.0);
        QTRY_VERIFY(f.PaintBox1->CopyCount() > copies);
        f.Run.Running = false;
        QTRY_VERIFY(!f.FrameLoopRunning());
    }
};

QTEST_MAIN(TestTrackWindow)
#include "test_track_window.moc"
