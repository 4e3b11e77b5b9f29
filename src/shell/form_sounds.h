#pragma once
// How the run's handlers sound the beeps, the signal to run, the rests' cues
// and the fallback tone: each handed to the output ahead of its moment on the
// run's timeline, to start exactly then.

#include "run/beep_clock.h"
#include "run/rest_clock.h"

#include <QString>

class QWidget;
class TForm1;

// The text shown while there is no sound.
inline constexpr const char* NoSoundNotice =
    "No sound: the sound output is not working. It is tried again every half second during a run, and at every "
    "Start.";
// The notice on the main window, under the lists, where the coach looks
// before a Start: shown while the sound does not work, gone when it does.
void CreateSoundNotice(TForm1& form, QWidget* parent);

// Tells the beep clock how each beep's sound, and the enter cue of a rest it
// begins, are handed to the output a little ahead of their moment.
BeepHandAhead BeepSounds(TForm1& form);
// Tells the rest clock how the exit cue and the signal to run at the rest's
// end are handed to the output a little ahead of their moments.
RestHandAhead RestSounds(TForm1& form);
// The beep of a lap (the sound its lap step decided): already placed on its
// moment when it was handed ahead, else placed now.
void PlayBeep(TForm1& form, const char* fileName);
// The signal to run (at Start, at a resume, at the end of a rest) begins a
// period of beeps: it is placed on the period's first moment like the beeps
// after it, cutting off what the beep channel plays then.
void PlayRunSignal(TForm1& form);
// The signal to run at Start: on the click's moment, or at once when the
// work after the click (saving, the journal) took longer than the output
// could still make up.
void PlayStartSignal(TForm1& form);

// A run starts or resumes: the output is opened again if it failed, kept
// awake, and the screen is told how long a sound takes to be heard.
void RunSoundGoesOn(TForm1& form);
// A run pauses or stops: nothing handed ahead is left to sound, the output
// may rest, and it is opened again if it failed.
void RunSoundHalts(TForm1& form);

// The sound of a level's last seconds, where the script has LEVELWARNING = ON.
inline const QString LevelWarningSound = QStringLiteral("Warning.wav");
