// A run of the test: the Start/Stop button, a beep per lap, the stage
// advance, the script's programme of START, RUN and REST steps with their
// voice cues, and pause and resume.
//
// Beeps come from BeepTimer through Beeps (run/beep_clock.h), which aims each
// one at its ideal moment. Every handler here runs to its end without waiting;
// the frame loop (track/) runs beside them from its own timer.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "definitions/vo2max.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/glyph_button.h"
#include "platform/message_box.h"
#include "platform/number_text.h"
#include "platform/sound_player.h"
#include "run/status_texts.h"
#include "track/drawing.h"

#include <QComboBox>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

constexpr int FirstStage = 1;
constexpr int LastStage = StageCount - 1;  // 21
constexpr double ExitCueLead = 2.5;        // seconds before the end of a rest

bool StageInRange(std::int64_t stage) { return stage >= FirstStage && stage <= LastStage; }

// "Stage " + stage + "   Interval " + the lap time with width 4 and 3 decimals.
std::string StageLogLine(std::int32_t stage, float lapTime)
{
    std::string line("Stage ");
    line += IntToText(stage);
    line += "   Interval ";
    line += numtext::FixedWidth(double(lapTime), 4, 3);
    return line;
}

std::int64_t Frequency()
{
    const std::int64_t f = clock_source::Query().Frequency;
    return f > 0 ? f : 1000000000;
}

// Counter ticks to whole milliseconds for a timer (halves to even), 0 and up.
int TicksToTimerMs(std::int64_t ticks)
{
    if (ticks <= 0)
        return 0;
    const double ms = double(ticks) * 1000.0 / double(Frequency());
    return int(std::min<std::int64_t>(numtext::RoundHalfEven(ms), INT_MAX));
}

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
    Beeps.Attach(BeepTimer);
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
    exitCuePending_ = false;
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;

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
    RestTimer->stop();
    // A stop also cancels the exit cue of a rest in progress.
    SoundTimer->stop();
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
    RestTimer->stop();
    SoundTimer->stop();
    exitCuePending_ = false;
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
    const double seconds = PerformanceFrequency > 0 ? double(now - Run.LastBeepCount) / double(PerformanceFrequency) : 0.0;
    std::string line(" ");
    line += numtext::Scientific23(seconds);
    line += ' ';
    line += IntToText(Run.GfxTickCount);
    line += ' ';
    line += IntToText(Run.RunnerX);
    LogLine(Log, line);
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

void TForm1::ScriptFileProcessing()
{
    // A run that has ended (stage 20 in this beep) takes no further step: a
    // rest begun now would start the beeps again after the end.
    if (!Run.Running)
        return;
    do {
        if (Run.ProgrammePos < 0 || Run.ProgrammePos > LastProgrammeStep) {
            EndRunByItself();
            break;
        }
        const ProgrammeStep step = Programme.Steps[std::size_t(Run.ProgrammePos)];
        if (step.Kind == 'P') {
            if (step.Value <= 0) {
                // No time to rest: the programme goes on at once.
                Run.ProgrammePos += 1;
                continue;
            }
            Beeps.Disable();
            const std::int64_t restMs = std::int64_t(step.Value) * 1000;
            const std::int64_t cueMs = restMs - std::int64_t(ExitCueLead * 1000);
            const std::int64_t now = clock_source::Now();
            restEndsAt_ = now + std::int64_t(step.Value) * Frequency();
            RestTimer->setInterval(int(std::min<std::int64_t>(restMs, INT_MAX)));
            RestTimer->start();
            // A rest of 2 s or less has no time for its exit cue.
            exitCuePending_ = cueMs > 0;
            if (exitCuePending_) {
                exitCueAt_ = restEndsAt_ - std::int64_t(ExitCueLead * double(Frequency()));
                SoundTimer->setInterval(int(std::min<std::int64_t>(cueMs, INT_MAX)));
                SoundTimer->start();
            }
            Run.Resting = true;
            Run.ProgrammePos += 1;
            PlayCue(MediaPlayer2, "EnterRestTavrin2.wav");
        } else if (step.Kind == 'R') {
            Run.RunLapsLeft -= 1;
            if (!Run.RunStepActive) {
                Run.RunStepActive = true;
                Run.RunLapsLeft = step.Value;
            }
            if (Run.RunLapsLeft == 0) {
                Run.RunStepActive = false;
                Run.ProgrammePos += 1;
            }
        } else if (step.Kind == 'S' && StageInRange(step.Value)) {
            const std::int32_t stage = step.Value;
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
            Run.ProgrammePos += 1;
        } else {
            // The end of the programme (a START outside the stages cannot get
            // here: Start refuses such a script).
            EndRunByItself();
        }
    } while (!Run.Resting && !Run.RunStepActive && Run.Running);
}

// ---- rests -------------------------------------------------------------------

void TForm1::RestTimerTimer()
{
    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    Beeps.Attach(BeepTimer);
    Beeps.Enable();
    RestTimer->stop();
    Run.Resting = false;
    ScriptFileProcessing();
    PlayRunSignal(*this);
}

void TForm1::SoundTimerTimer()
{
    exitCuePending_ = false;
    PlayCue(MediaPlayer2, "ExitRestTavrin.wav");
    SoundTimer->stop();
}

// A pause in a rest keeps what is left of it, and of its exit cue.
void TForm1::FreezeRest()
{
    const std::int64_t now = clock_source::Now();
    frozenRestLeft_ = std::max<std::int64_t>(0, restEndsAt_ - now);
    frozenExitCueLeft_ = exitCuePending_ ? std::max<std::int64_t>(0, exitCueAt_ - now) : -1;
}

void TForm1::ResumeRest()
{
    const std::int64_t now = clock_source::Now();
    const std::int64_t left = std::max<std::int64_t>(0, frozenRestLeft_);
    restEndsAt_ = now + left;
    RestTimer->start(TicksToTimerMs(left));
    if (frozenExitCueLeft_ >= 0) {
        exitCueAt_ = now + frozenExitCueLeft_;
        exitCuePending_ = true;
        SoundTimer->start(TicksToTimerMs(frozenExitCueLeft_));
    }
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;
}

// ---- pause and resume ----------------------------------------------------------

void TForm1::PausePlayClick()
{
    Beeps.Attach(BeepTimer);
    if (!Run.Paused) {
        Beeps.Disable();
        GfxTimer->stop();
        RestTimer->stop();
        if (Run.Resting)
            FreezeRest();
        // The exit cue waits for the resume too.
        SoundTimer->stop();
        PausePlay->setText(">");
        PausePlay->SetHint("Re-Start Beep Test");
        Run.Paused = true;
        return;
    }

    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    const bool resting = Run.Resting && Run.Running;
    if (resting)
        ResumeRest();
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
