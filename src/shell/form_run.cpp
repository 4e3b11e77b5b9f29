// A run of the test: the Start/Stop button, a beep per lap, the stage
// advance, the script's programme of START, RUN and REST steps with their
// voice cues, and pause and resume.
//
// Beeps come from BeepTimer through Beeps (run/beep_clock.h), which aims each
// one at its ideal moment; the programme's steps are decided by a
// ProgrammeStepper and a rest's timers driven by Rests (run/rest_clock.h).
// Every handler here runs to its end without waiting; the frame loop
// (form_frame_loop.cpp) runs beside them from its own timer.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "definitions/vo2max.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/glyph_button.h"
#include "platform/message_box.h"
#include "platform/number_text.h"
#include "platform/sound_player.h"
#include "run/programme_stepper.h"
#include "run/run_trace.h"
#include "run/status_texts.h"
#include "track/drawing.h"

#include <QComboBox>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int FirstStage = 1;
constexpr int LastStage = StageCount - 1;  // 21

bool StageInRange(std::int64_t stage) { return stage >= FirstStage && stage <= LastStage; }

// The sound of the beep that ends the lap now running: the stage beep when
// that lap completes the stage and the script asks for it.
const char* NextBeepSound(const TForm1& form)
{
    const bool stageEnds =
        float(form.Settings.StageLaps[std::size_t(form.Run.Stage)]) <= form.Run.LapInStage + 1.0f;
    return form.Settings.StageBeep && stageEnds ? "beep3.wav" : "beep.wav";
}

// Each beep's sound is handed to the beep channel a little ahead of its
// moment and starts exactly then, however late the beep's handler runs.
BeepHandAhead BeepSounds(TForm1& form)
{
    BeepHandAhead hands;
    hands.Anchor = [](std::int64_t ticks) { AnchorSoundTimeline(ticks); };
    hands.Hand = [&form](std::int64_t ticks) {
        if (form.Run.Running && !form.Run.Paused && !form.Run.Resting)
            form.MediaPlayer1->HandAhead(form.ProgramFolder + NextBeepSound(form), ticks);
    };
    hands.Withdraw = [&form] { form.MediaPlayer1->Withdraw(); };
    return hands;
}

// The beep of a lap: already sounding when it was handed ahead, else now.
void PlayBeep(TForm1& form, const char* fileName)
{
    if (!form.MediaPlayer1->TakeHandedAhead(form.ProgramFolder + fileName))
        form.PlayCue(form.MediaPlayer1, fileName);
}

// The signal to run (at Start, at a resume, at the end of a rest) begins a
// period of beeps: it is placed on the period's first moment like the beeps
// after it, cutting off what the beep channel plays then.
void PlayRunSignal(TForm1& form)
{
    const QString path = form.ProgramFolder + "beep.wav";
    if (!form.MediaPlayer1->HandAhead(path, form.Beeps.ReferenceTicks()) ||
        !form.MediaPlayer1->TakeHandedAhead(path))
        form.PlayCue(form.MediaPlayer1, "beep.wav");
}

}  // namespace

// ---- Start and Stop ---------------------------------------------------------

void TForm1::StartGymTestClick()
{
    Beeps.SetHandAhead(BeepSounds(*this));
    const bool starting = !Run.Running;
    // Start clears the recorded results: unsaved ones are offered first.
    if (starting && (RefuseRun() || !OfferToSaveResults()))
        return;
    ResetRun();
    if (starting) {
        StartRun();
        JournalRunStarted();
    } else {
        StopRun();
    }
    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    CopyTrackToScreen();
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
    Run.LapInStage = 0.0f;
    Run.RunnerPose = 1;
    Run.StageChanged = false;
    Run.ProgrammePos = 0;
    Run.RunLapsLeft = 0;
    Run.Resting = false;
    Run.RunStepActive = false;
    Rests.Cancel();

    const float lapTime = Schedule.LapTime[std::size_t(Run.Stage)];
    Beeps.SetLapTime(lapTime);
    if (LapTimeUsable(lapTime))
        GfxTimer->setInterval(int(numtext::RoundHalfEven(1000.0 * double(lapTime) * 0.02)));
    LogLine(Log, StageLogLine(Run.Stage, lapTime));
}

void TForm1::StartRun()
{
    soundErrorReported_ = false;
    ScriptFileCombo->setEnabled(false);
    TeamCombo->setEnabled(false);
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

    Beeps.Enable();
    GfxTimer->start();
    StartGymTest->setText("Stop");
    Run.Running = true;
    PausePlay->setEnabled(true);
    PausePlay->setText("| |");
    // A run stopped while paused left the resume hint behind.
    PausePlay->SetHint("Pause Beep Test");
    Run.Paused = false;

    PlayRunSignal(*this);
    ScriptFileProcessing();
}

void TForm1::StopRun()
{
    Beeps.Disable();
    GfxTimer->stop();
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
    StartGymTest->setText("Start");
    Run.Running = false;
    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive())
            status_text::Draw(canvas, status_text::StopBanner, status_text::StopBannerPlace(TrackPicture.width()));
    }
    CopyTrackToScreen();
    try {
        RestoreIdleControls();
    } catch (const IoError& e) {
        // Reported once the beep in progress has done its work.
        const QString text = QString::fromStdString(e.what());
        QMetaObject::invokeMethod(this, [this, text] { msgbox::Error(this, text); }, Qt::QueuedConnection);
    }
}

void TForm1::RestoreIdleControls()
{
    PausePlay->setEnabled(false);
    ScriptFileCombo->setEnabled(true);
    TeamCombo->setEnabled(true);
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
            button->LoadGlyph(ProgramFolder + fileName);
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

    Run.TotalLaps += 1.0f;
    Run.LapInStage += 1.0f;
    if (float(Settings.StageLaps[std::size_t(Run.Stage)]) <= Run.LapInStage)
        MinuteTimerTimer();
    if (Run.StageChanged) {
        // The run ends when stage 20 (or a later one) is done, so the stage
        // never goes past the last one of the schedule.
        Run.Stage = std::min(Run.Stage + 1, LastStage);
        Beeps.SetLapTime(Schedule.LapTime[std::size_t(Run.Stage)]);
    }
    PlayBeep(*this, Settings.StageBeep && Run.StageChanged ? "beep3.wav" : "beep.wav");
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
}

// The stage's laps are done: the next stage, or the end after stage 20.
void TForm1::MinuteTimerTimer()
{
    Run.StageChanged = true;
    Run.LapInStage = 0.0f;
    const std::int32_t next = std::min(Run.Stage + 1, LastStage);
    {
        CanvasPainter canvas(TrackPicture, TrackCanvas);
        if (canvas.isActive()) {
            using namespace status_text;
            Draw(canvas, NextStageTitle(next), TitlePlace(TrackPicture.width(), FaceChange));
            Draw(canvas, CreditLine, CreditPlace());
        }
    }
    if (Run.Stage >= 20)
        EndRunByItself();
    LogLine(Log, StageLogLine(next, Schedule.LapTime[std::size_t(next)]));
}

void TForm1::PlayCue(SoundPlayer* player, const std::string& fileName)
{
    const QString path = ProgramFolder + QString::fromStdString(fileName);
    try {
        player->Open(path);
    } catch (const IoError& e) {
        ReportSoundError(QString::fromStdString(e.what()));
        FallbackTone();
        return;
    }
    if (!player->Play())
        FallbackTone();
}

// A sound that cannot be opened is reported once per run, after the handler
// in progress has done its work, in a box that does not stop the run: the
// run goes on with the plain tone, and Stop, pause and the player buttons
// keep working while the box is open.
void TForm1::ReportSoundError(const QString& text)
{
    if (soundErrorReported_)
        return;
    soundErrorReported_ = true;
    const QString message =
        text + QStringLiteral("\n\nThe test goes on with a plain tone in place of this sound.");
    QMetaObject::invokeMethod(
        this, [this, message] { msgbox::ShowNonModal(this, "Error", message, msgbox::Icon::Error); },
        Qt::QueuedConnection);
}

// ---- the programme -----------------------------------------------------------

// Carries out what the programme asks for (run/programme_stepper.h).
void TForm1::ScriptFileProcessing()
{
    ProgrammeStepper steps(Run, Programme);
    while (const auto action = steps.Next()) {
        switch (action->What) {
        case ProgrammeAction::Kind::Rest:
            Beeps.Disable();
            Rests.Begin(action->Value);
            Run.Resting = true;
            PlayCue(MediaPlayer2, "EnterRestTavrin2.wav");
            break;
        case ProgrammeAction::Kind::RunLaps:
            break;  // the beeps count the laps
        case ProgrammeAction::Kind::StartStage: {
            const std::int32_t stage = action->Value;
            Run.Stage = stage;
            Run.LapInStage = 0.0f;
            Beeps.SetLapTime(Schedule.LapTime[std::size_t(stage)]);
            LogLine(Log, StageLogLine(stage, Schedule.LapTime[std::size_t(stage)]) + " SC");
            {
                CanvasPainter canvas(TrackPicture, TrackCanvas);
                if (canvas.isActive()) {
                    using namespace status_text;
                    const int w = TrackPicture.width();
                    Draw(canvas, StartTitle(stage), TitlePlace(w, FaceChange));
                    Draw(canvas, Interval(Run.LapInStage), IntervalPlace(w));
                }
            }
            CopyTrackToScreen();
            if (Settings.StageBeep)
                PlayCue(MediaPlayer1, "beep3.wav");
            break;
        }
        case ProgrammeAction::Kind::End:
            EndRunByItself();
            break;
        }
    }
}

// ---- rests -------------------------------------------------------------------

void TForm1::RestTimerTimer()
{
    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    Beeps.Enable();
    Rests.Ended();
    Run.Resting = false;
    ScriptFileProcessing();
    PlayRunSignal(*this);
}

void TForm1::SoundTimerTimer()
{
    Rests.ExitCueGiven();
    PlayCue(MediaPlayer2, "ExitRestTavrin.wav");
}

// ---- pause and resume ----------------------------------------------------------

void TForm1::PausePlayClick()
{
    if (!Run.Paused) {
        Beeps.Disable();
        GfxTimer->stop();
        // A rest keeps what is left of it, and of its exit cue.
        Rests.Freeze();
        PausePlay->setText(">");
        PausePlay->SetHint("Re-Start Beep Test");
        Run.Paused = true;
        return;
    }

    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    const bool resting = Run.Resting && Run.Running;
    if (resting)
        Rests.Resume();
    else
        Beeps.Enable();
    GfxTimer->start();
    PausePlay->setText("| |");
    PausePlay->SetHint("Pause Beep Test");
    Run.Paused = false;
    // The lap in which the pause came is run again from its start; a rest
    // simply goes on, without the signal to run.
    if (!resting)
        PlayRunSignal(*this);
}
