#pragma once
// The voice of a run: carries out what the voice schedule (run/voice_schedule.h)
// decides, handing every clip to the voice channel for its frame on the one
// output stream, counted from the moment of the beep or cue it follows.

#include "run/beep_clock.h"

class TForm1;

// The beep clock's hands with the voice added: when the beep handed in ends a
// stage, "Level N" is handed in with it; what is withdrawn from the beep is
// withdrawn from the voice too.
BeepHandAhead WithVoice(TForm1& form, BeepHandAhead beeps);

// A script was chosen: the voice says what it asks for, and the clips it
// needs are read now. Clips that cannot be read are named in a warning and
// left out; the test runs without them.
void PrepareVoice(TForm1& form);

// The signal to run has been placed (at Start, or at the end of a rest when
// afterRest): "Go" and the level, as the schedule decides.
void SayAtRunSignal(TForm1& form, bool afterRest);
// A rest has begun / its exit cue is due. True when the script has the rests
// spoken by the voice, which then takes the place of the fixed rest cues.
bool SayRestBegins(TForm1& form);
bool SayExitCue(TForm1& form);
// The count-in has begun: where the script has the voice speak, each figure
// is said on its moment.
void SayCountIn(TForm1& form);
// A pause or a stop: what the voice has been handed and not begun is dropped;
// at a stop (newRun) the next run announces its stage afresh.
void SilenceVoice(TForm1& form, bool newRun);
