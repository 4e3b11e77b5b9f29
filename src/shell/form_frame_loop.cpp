// The frame loop of a run. It draws the runner up to 30 times per lap and
// shows the rest animation during rests. It does not spin: each pass runs
// from a precise single-shot timer set for when the next frame is due (or a
// few milliseconds, so that a rest, a pause or the end of the run is seen at
// once), and every other handler runs from the event loop in between, as it
// would between two passes. Only one loop serves a run, however often
// GfxTimer ticks.
//
// One pass: read the counter and set LapElapsed; during a rest show the rest
// clip, erase the runner and wait for the rest to end; draw a frame when more
// than a thirtieth of the lap has passed since the last; wait while paused.
// The loop ends after the pass in which the run is found no longer running.

#include "shell/main_window.h"

#include "platform/clock.h"
#include "track/frame_timing.h"
#include "track/runner.h"
#include "widgets/clip_player.h"
#include "widgets/error_guard.h"

#include <QTimer>

void TForm1::GfxTimerTimer()
{
    Run.GfxTickCount += 1;
    GfxTimer->stop();
    BeepTestGraphics();
}

void TForm1::BeepTestGraphics()
{
    if (frameWait_ == FrameWait::None)
        FramePass();
    if (!frameTimer_ || !frameTimer_->isActive())
        ScheduleFramePass();
}

bool TForm1::FrameLoopRunning() const
{
    return frameWait_ != FrameWait::None;
}

void TForm1::FramePass()
{
    ShowRunBanner();
    switch (frameWait_) {
    case FrameWait::Rest:
        // A closing window clears Running: that ends the wait as well.
        if (Run.Resting && Run.Running)
            return;
        HideRestAnimations();
        FinishFramePass();
        return;
    case FrameWait::Pause:
        // A Stop ends the wait too: the loop ends with the run, and the
        // next Start begins a loop of its own.
        if (Run.Paused && Run.Running)
            return;
        frameWait_ = Run.Running ? FrameWait::NextPass : FrameWait::None;
        return;
    case FrameWait::NextPass:
        // The end of the previous pass: the loop ends once the run has.
        if (!Run.Running) {
            frameWait_ = FrameWait::None;
            return;
        }
        break;
    case FrameWait::None:
        break;
    }

    passNow_ = clock_source::Now();
    Run.LapElapsed = float(CounterSeconds(Run.LastBeepCount, passNow_, clock_source::TicksPerSecond()));

    if (Run.Resting) {
        Run.LapElapsed = 0.0f;
        ShowRestAnimation();
        RuboutLastRunner();
        // Erasing the runner near an end cuts into its end line; no frame
        // redraws it during the rest, so do it here.
        DrawTrackEnds();
        CopyTrackToScreen();
        frameWait_ = FrameWait::Rest;
        return;
    }
    FinishFramePass();
}

// The frame and the pause wait of a pass, with the counter reading taken at
// its start.
void TForm1::FinishFramePass()
{
    const double sinceFrame = CounterSeconds(Run.LastFrameCount, passNow_, clock_source::TicksPerSecond());
    if (FrameDue(sinceFrame, StageLapTime(Schedule, Run.Stage)))
        DrawFrame();
    frameWait_ = Run.Paused ? FrameWait::Pause : FrameWait::NextPass;
}

void TForm1::DrawFrame()
{
    Run.LastFrameCount = passNow_;
    // A position that cannot be computed skips the frame: the runner stays.
    if (!LapPosition(Run.LapElapsed, StageLapTime(Schedule, Run.Stage), Run.TrackLength))
        return;
    const int pose = Run.RunnerPose;
    if (pose >= 1 && pose <= 4) {
        RuboutLastRunner();
        DrawRunner(pose);
    }
    Run.RunnerPose = NextPose(pose);
    CopyTrackToScreen();
}

void TForm1::ShowRestAnimation()
{
    ClipPlayer* clip = RestAtRightEnd(Run.TotalLaps) ? AnimateRight : AnimateLeft;
    clip->show();
    clip->SetActive(true);
}

void TForm1::HideRestAnimations()
{
    for (ClipPlayer* clip : {AnimateRight, AnimateLeft}) {
        clip->hide();
        clip->SetActive(false);
    }
}

void TForm1::FrameTick()
{
    if (!Guarded(this, [this] { FramePass(); })) {
        // Whatever went wrong would go wrong again on every pass.
        if (frameWait_ == FrameWait::Rest)
            HideRestAnimations();
        frameWait_ = FrameWait::None;
        return;
    }
    ScheduleFramePass();
}

void TForm1::ScheduleFramePass()
{
    if (frameWait_ == FrameWait::None)
        return;
    if (!frameTimer_) {
        frameTimer_ = new QTimer(this);
        frameTimer_->setObjectName("FrameTimer");
        frameTimer_->setSingleShot(true);
        frameTimer_->setTimerType(Qt::PreciseTimer);
        connect(frameTimer_, &QTimer::timeout, this, [this] { FrameTick(); });
    }
    int delay = FrameWaitPoll;
    if (frameWait_ == FrameWait::NextPass) {
        const double sinceFrame =
            CounterSeconds(Run.LastFrameCount, clock_source::Now(), clock_source::TicksPerSecond());
        delay = NextPassDelay(sinceFrame, StageLapTime(Schedule, Run.Stage));
    }
    frameTimer_->start(delay);
}
