#pragma once
// How the run's handlers sound the beeps and the signal to run.

#include "definitions/script_settings.h"
#include "run/beep_clock.h"

class TForm1;

// The sound of a lap's beep: the stage beep when the lap ends the stage and
// the script asks for it.
const char* BeepSound(const ScriptSettings& settings, bool stageEnds);

// Tells the beep clock how each beep's sound is handed to the beep channel
// a little ahead of its moment, to start exactly then.
BeepHandAhead BeepSounds(TForm1& form);
// The beep of a lap: already sounding when it was handed ahead, else now.
void PlayBeep(TForm1& form, const char* fileName);
// The signal to run (at Start, at a resume, at the end of a rest) begins a
// period of beeps: it is placed on the period's first moment like the beeps
// after it, cutting off what the beep channel plays then.
void PlayRunSignal(TForm1& form);
