// The run's programme carried out, its rests, and pause and resume.
//
// What the programme asks for next is decided by a ProgrammeStepper; a rest's
// end and exit cue are kept by Rests (run/rest_clock.h), which also freezes
// them over a pause.

#include "shell/main_window.h"

#include "platform/clock.h"
#include "platform/glyph_button.h"
#include "run/programme_stepper.h"
#include "run/run_trace.h"
#include "run/status_texts.h"
#include "shell/form_sounds.h"
#include "shell/form_voice.h"
#include "track/drawing.h"

#include <QTimer>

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
            if (!SayRestBegins(*this))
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
    SayAtRunSignal(*this, true);
}

void TForm1::SoundTimerTimer()
{
    Rests.ExitCueGiven();
    if (!SayExitCue(*this))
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
