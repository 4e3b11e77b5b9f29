#pragma once
// What the end of a rest will sound like, worked out ahead on a copy of the
// run by the rules its handlers then follow, so each sound can be handed to
// the output before its moment and start exactly then, also the enter cue of
// a REST step that follows at once. (The beeps' outlook is the beep's lap
// step, run/lap_step.h.)

#include "definitions/stage_schedule.h"
#include "run/run_state.h"

#include <cstdint>

struct SoundOutlook {
    // The beep channel's sound at that moment: the signal to run, which
    // replaces the stage beep of a START step at a rest's end.
    const char* Beep = "beep.wav";
    // A rest of these seconds begins at that moment (its enter cue sounds
    // then); 0 when none does.
    std::int32_t RestSeconds = 0;
};

// The end of the rest now running.
SoundOutlook OutlookAtRestEnd(RunState run, const TestProgramme& programme);
