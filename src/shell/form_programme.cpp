// The run's programme carried out, its rests, and pause and resume.
//
// What the programme asks for next is decided by a ProgrammeStepper; a rest's
// end and exit cue are kept by Rests (run/rest_clock.h), which also freezes
// them over a pause.

#include "shell/main_window.h"

#include "platform/clock.h"
#include "run/programme_stepper.h"
#include "run/run_trace.h"
#include "run/status_texts.h"
#include "shell/form_sounds.h"
#include "shell/form_voice.h"
#include "track/drawing.h"
#include "widgets/glyph_button.h"

#include <QScopeGuard>
#include <QTimer>

// ---- the programme -----------------------------------------------------------

// Carries out what the programme asks for (run/programme_stepper.h).
void TForm1::ScriptFileProcessing()
{
    ProgrammeStepper steps(Run, Programme);
    while (const auto action = steps.Next()) {
        switch (action->What) {
        case ProgrammeAction::Kind::Rest:
            // Timed from the moment of the beep (or the rest's end) that
            // began it; its enter cue starts on that moment.
            Beeps.Disable();
            Rests.Begin(action->Value, Beeps.ReferenceTicks());
            Run.Resting = true;
            if (!SayRestBegins(*this))
                PlayCueAt(MediaPlayer2, "EnterRestTavrin2.wav", Beeps.ReferenceTicks());
            break;
        case ProgrammeAction::Kind::RunLaps:
            break; // the beeps count the laps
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
            // At a rest's end the signal to run, placed on the same moment
            // after the programme's steps, cuts the stage beep off before
            // its first sample: only the signal sounds, whole.
            if (Settings.StageBeep && !restEnding_)
                PlayCueAt(MediaPlayer1, "beep3.wav", Beeps.ReferenceTicks());
            break;
        }
        case ProgrammeAction::Kind::End:
            EndRunByItself();
            break;
        }
    }
}

// ---- rests -------------------------------------------------------------------

// The laps go on from the rest's scheduled end (the beep that began it plus
// its seconds), on the run's timeline, however late this handler runs.
void TForm1::RestTimerTimer()
{
    const std::int64_t end = Rests.EndTicks();
    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    Beeps.EnableAt(end);
    Rests.Ended();
    Run.Resting = false;
    {
        restEnding_ = true;
        const auto ending = qScopeGuard([this] { restEnding_ = false; });
        ScriptFileProcessing();
    }
    PlayRunSignal(*this);
    SayAtRunSignal(*this, true);
}

void TForm1::SoundTimerTimer()
{
    const std::int64_t at = Rests.ExitCueTicks();
    Rests.ExitCueGiven();
    if (!SayExitCue(*this))
        PlayCueAt(MediaPlayer2, "ExitRestTavrin.wav", at);
}

// ---- pause and resume ----------------------------------------------------------

void TForm1::PausePlayClick()
{
    if (!Run.Paused) {
        Beeps.Disable();
        GfxTimer->stop();
        // A rest keeps what is left of it, and of its exit cue.
        Rests.Freeze();
        RunSoundHalts(*this);
        SilenceVoice(*this, false);
        PausePlay->setText(">");
        PausePlay->SetHint("Re-Start Beep Test");
        Run.Paused = true;
        ShowRunBanner();
        return;
    }

    Run.LastBeepCount = clock_source::Now();
    Run.LastFrameCount = Run.LastBeepCount;
    const bool resting = Run.Resting && Run.Running;
    RunSoundGoesOn(*this);
    if (resting)
        Rests.Resume();
    else
        Beeps.Enable();
    GfxTimer->start();
    PausePlay->setText("| |");
    PausePlay->SetHint("Pause Beep Test");
    Run.Paused = false;
    // The lap in which the pause came is run again from its start; a rest
    // simply goes on, without the signal to run. A level the pause withdrew
    // before it was heard is said after the signal.
    if (!resting) {
        PlayRunSignal(*this);
        SayAtRunSignal(*this, false);
    }
}
