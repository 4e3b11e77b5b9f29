// A run of the test: the Start/Stop button, a beep per lap, the stage
// advance and the end after stage 20, as each beep's lap step decides
// (run/lap_step.h). The programme's steps, rests and pause are in
// form_programme.cpp, the sounds in form_sounds.cpp.
//
// Beeps come from BeepTimer through Beeps (run/beep_clock.h), which aims each
// one at its ideal moment. Every handler here runs to its end without
// waiting; the frame loop (form_frame_loop.cpp) runs beside them from its
// own timer.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "definitions/vo2max.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "run/lap_step.h"
#include "run/run_trace.h"
#include "run/status_texts.h"
#include "shell/form_sounds.h"
#include "shell/form_voice.h"
#include "sound/sound_player.h"
#include "track/drawing.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int FirstStage = 1;
constexpr int LastStage = StageCount - 1; // 21

bool StageInRange(std::int64_t stage)
{
    return stage >= FirstStage && stage <= LastStage;
}

} // namespace

// ---- Start and Stop ---------------------------------------------------------

void TForm1::StartGymTestClick()
{
    // Stop in the count-in calls it off: no run began.
    if (CountingIn()) {
        CallOffCountIn();
        return;
    }
    const bool starting = !Run.Running;
    // Start clears the recorded results: unsaved ones are offered first.
    if (starting && (RefuseRun() || !HoldsProgramFolder() || !OfferToSaveResults()))
        return;
    if (starting && CountIn1->isChecked()) {
        BeginCountIn();
        return;
    }
    StartOrStop(starting, clock_source::Now());
}

// The count-in: the script, team and players stay as they are until the run
// begins; the sound output wakes for the spoken figures.
void TForm1::BeginCountIn()
{
    const std::int64_t now = clock_source::Now();
    StartCountIn.Begin(now, clock_source::TicksPerSecond());
    ScriptFileCombo->setEnabled(false);
    TeamCombo->setEnabled(false);
    EditStaffFile1->setEnabled(false);
    StartGymTest->setText("Stop");
    RouseSoundOutput();
    SayCountIn(*this);
    ArmCountInTimer();
}

void TForm1::ArmCountInTimer()
{
    const std::int64_t left = StartCountIn.EndTicks() - clock_source::Now();
    const double ms = 1000.0 * double(left) / double(clock_source::TicksPerSecond());
    CountInTimer->start(std::max(0, int(std::ceil(ms))));
}

void TForm1::CallOffCountIn()
{
    StartCountIn.Cancel();
    CountInTimer->stop();
    SilenceVoice(*this, true);
    RunSoundHalts(*this);
    StartGymTest->setText("Start");
    RestoreIdleControls();
}

// The count-in's end: the run begins, its clock anchored on the end's moment
// (not later, when the timer came), as a click anchors a run without one.
void TForm1::CountInTimerTimer()
{
    if (!CountingIn())
        return;
    const std::int64_t now = clock_source::Now();
    if (now < StartCountIn.EndTicks()) {
        ArmCountInTimer();
        return;
    }
    const std::int64_t end = StartCountIn.EndTicks();
    StartCountIn.Cancel();
    StartOrStop(true, end);
}

void TForm1::StartOrStop(bool starting, std::int64_t clicked)
{
    // The moment of a Stop, for the players still running.
    const CoursePoint atStop{Run.Stage, Run.LapInStage, Run.TotalLaps, Run.Vo2Max};
    ResetRun();
    if (starting) {
        // The run begins at the click (or the count-in's end): the sound
        // output wakes while the journal is written and synced, and the
        // run's timeline is anchored there, not after the sync.
        RouseSoundOutput();
        PlanRunCourse();
        JournalRunStarted();
        StartRun(clicked);
    } else {
        StopRun();
    }
    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    CopyTrackToScreen();
    SpottersFollowRun(starting);
    if (!starting)
        RunnersLeftAtStop(atStop);
}

// A run needs a start stage, START steps and lap times it can use; otherwise
// nothing changes and the coach is told why.
bool TForm1::RefuseRun()
{
    const QString script = ScriptFileCombo->currentText();
    if (!StageInRange(StartStage)) {
        msgbox::Error(this, QStringLiteral("The test cannot start at stage ") + QString::number(StartStage) +
                                QStringLiteral(": the stages are numbered 1 to 21."));
        return true;
    }
    if (const auto message = RunRefusalMessage(Settings, Schedule, Programme, StartStage, script)) {
        msgbox::Error(this, *message);
        return true;
    }
    return false;
}

void TForm1::ResetRun()
{
    Run.RunnerX = 100;
    Run.RunnerY = 300;
    Run.RunnerDirection = 1;
    // A stop keeps to the stages even if the start stage was changed meanwhile.
    Run.Stage = std::clamp<std::int32_t>(StartStage, FirstStage, LastStage);
    Run.Vo2Max = 0.0f;
    Run.TotalLaps = 0.0f;
    Run.SecondsRun = 0.0;
    Run.LapInStage = 0.0f;
    Run.RunnerPose = 1;
    Run.StageChanged = false;
    Run.ProgrammePos = 0;
    Run.RunLapsLeft = 0;
    Run.Resting = false;
    Run.RunStepActive = false;
    Rests.Cancel();
    SilenceVoice(*this, true);

    const float lapTime = Schedule.LapTime[std::size_t(Run.Stage)];
    Beeps.SetLapTime(lapTime);
    if (LapTimeUsable(lapTime))
        GfxTimer->setInterval(int(numtext::RoundHalfEven(1000.0 * double(lapTime) * 0.02)));
    LogLine(Log, StageLogLine(Run.Stage, lapTime));
}

void TForm1::StartRun(std::int64_t clicked)
{
    soundErrorReported_ = false;
    ScriptFileCombo->setEnabled(false);
    TeamCombo->setEnabled(false);
    EditStaffFile1->setEnabled(false);
    SetTakingPartGlyphs("ButtonRunnerGreen.bmp");

    ClearToWhite(TrackPicture, TrackCanvas);
    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive()) {
            const int w = TrackPicture.width();
            using namespace status_text;
            Draw(canvas, StartTitle(Run.Stage), TitlePlace(w, FaceStart));
            Draw(canvas, Vo2Caption, Vo2CaptionPlace());
            Draw(canvas, Interval(Run.LapInStage), IntervalPlace(w));
            Draw(canvas, CreditLine, CreditPlace());
            Draw(canvas, Laps(Run.TotalLaps), LapsPlace());
            Draw(canvas, Distance(Run.TotalLaps, Settings.LapDistance), DistancePlace());
        }
    }
    DrawTrackEnds();

    const int players = std::clamp(Roster.PlayersCount, 0, RosterSize);
    for (int k = 0; k < players; ++k) {
        PlayerButtons[std::size_t(k)]->setText(PlayerButtons[std::size_t(k)]->Hint());
        Roster.Slots[std::size_t(k)].Caption = Roster.Slots[std::size_t(k)].Name;
    }
    for (RosterSlot& slot : Roster.Slots) {
        slot.Score.clear();
        slot.Distance.clear();
        slot.Vo2.clear();
    }

    RunSoundGoesOn(*this);
    Beeps.EnableFrom(clicked);
    GfxTimer->start();
    StartGymTest->setText("Stop");
    Run.Running = true;
    PausePlay->setEnabled(true);
    PausePlay->setText("| |");
    // A run stopped while paused left the resume hint behind.
    PausePlay->SetHint("Pause Beep Test");
    Run.Paused = false;

    PlayStartSignal(*this);
    ScriptFileProcessing();
    SayAtRunSignal(*this, false);
}

void TForm1::StopRun()
{
    Beeps.Disable();
    GfxTimer->stop();
    RunSoundHalts(*this);
    // A stop also cancels the exit cue of a rest in progress (the reset did).
    StartGymTest->setText("Start");
    Run.Running = false;
    RestoreIdleControls();
}

// The end after stage 20 or at the end of the programme: the counters and
// the banner stay shown, the controls are left as a Stop leaves them.
void TForm1::EndRunByItself()
{
    Beeps.Disable();
    GfxTimer->stop();
    Rests.Cancel();
    SetSoundRunActive(false);
    StartGymTest->setText("Start");
    Run.Running = false;
    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive())
            status_text::Draw(canvas, status_text::StopBanner, status_text::StopBannerPlace(TrackPicture.width()));
    }
    CopyTrackToScreen();
    // The players still running have run the whole course.
    RecordRunnersLeft();
    try {
        RestoreIdleControls();
    } catch (const IoError& e) {
        // Reported once the beep in progress has done its work.
        const QString text = QString::fromStdString(e.what());
        QMetaObject::invokeMethod(
            this, [this, text] { msgbox::Error(this, text); }, Qt::QueuedConnection);
    }
}

void TForm1::RestoreIdleControls()
{
    PausePlay->setEnabled(false);
    ScriptFileCombo->setEnabled(true);
    TeamCombo->setEnabled(true);
    EditStaffFile1->setEnabled(true);
    SetTakingPartGlyphs("ButtonRunnerBlack.bmp");
}

// The glyph of every player taking part (font in the window-text colour).
// The bitmap is read once, before any button changes.
void TForm1::SetTakingPartGlyphs(const char* fileName)
{
    TBitBtnWithColor* first = nullptr;
    for (TBitBtnWithColor* button : PlayerButtons) {
        if (button->FontColor() != WindowTextColor())
            continue;
        if (!first) {
            button->LoadGlyph(DataFile(fileName));
            first = button;
        } else {
            button->SetGlyph(first->Glyph());
        }
    }
}

// ---- the beeps -------------------------------------------------------------

void TForm1::BeepTimerTimer()
{
    Beeps.Tick();

    const std::int64_t now = clock_source::Now();
    const double seconds = double(now - Run.LastBeepCount) / double(clock_source::TicksPerSecond());
    LogLine(Log, BeepLogLine(seconds, Run.GfxTickCount, Run.RunnerX));
    Run.LastBeepCount = now;

    // What this beep does, decided as it was when its sound was handed ahead.
    const LapStep step = NextLapStep(Run, Settings, Programme);
    Run.TotalLaps = step.TotalLaps;
    Run.SecondsRun += double(Schedule.LapTime[std::size_t(Run.Stage)]);
    Run.LapInStage = step.LapInStage;
    if (step.StageComplete)
        MinuteTimerTimer();
    if (Run.StageChanged) {
        Run.Stage = step.Stage;
        Beeps.SetLapTime(Schedule.LapTime[std::size_t(Run.Stage)]);
    }
    PlayBeep(*this, step.Beep);
    Run.StageChanged = false;

    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive()) {
            using namespace status_text;
            const int w = TrackPicture.width();
            Draw(canvas, Laps(Run.TotalLaps), LapsPlace());
            Draw(canvas, Interval(Run.LapInStage), IntervalPlace(w));
            Draw(canvas, Distance(Run.TotalLaps, Settings.LapDistance), DistancePlace());
        }
    }
    Run.LevelEquivalent = FindStagefromRunSpeed(Settings.StageSpeed[std::size_t(Run.Stage)]);
    Run.Vo2Max = Vo2MaxEstimate(Run.LevelEquivalent, Run.LapInStage, Run.TotalLaps, Settings.LapDistance, ScriptIsIRTL1,
                                ScriptIsIRTL2);
    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive())
            status_text::Draw(canvas, Vo2MaxText(Run.Vo2Max), status_text::Vo2ValuePlace());
    }
    CopyTrackToScreen();
    Run.GfxTickCount = 0;
    RuboutLastRunner();
    Run.RunnerDirection = Run.RunnerDirection > 0 ? -1 : 1;
    ScriptFileProcessing();
    // A run that ended in this beep draws no more frames, so nothing else
    // mends the end line the erase above may have cut.
    if (!Run.Running)
        DrawTrackEnds();
    SpottersFollowRun();
}

// The stage's laps are done: the next stage, or the end after stage 20.
void TForm1::MinuteTimerTimer()
{
    Run.StageChanged = true;
    Run.LapInStage = 0.0f;
    const std::int32_t next = StageAfter(Run.Stage);
    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive()) {
            using namespace status_text;
            Draw(canvas, NextStageTitle(next), TitlePlace(TrackPicture.width(), FaceChange));
            Draw(canvas, CreditLine, CreditPlace());
        }
    }
    if (RunEndsAfterStage(Run.Stage))
        EndRunByItself();
    LogLine(Log, StageLogLine(next, Schedule.LapTime[std::size_t(next)]));
}
