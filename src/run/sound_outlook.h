#pragma once
// What the run's next moment will sound like, worked out ahead on a copy of
// the run by the rules its handlers then follow: the beep that ends the lap
// now running, or the signal to run at the end of the rest. So each sound can
// be handed to the output before its moment and start exactly then, also
// those the programme adds in that moment (the stage beep of a START step,
// the voice cue of a REST step).

#include "definitions/script_settings.h"
#include "definitions/stage_schedule.h"
#include "run/run_state.h"

#include <cstdint>

struct SoundOutlook {
    // The beep channel's sound at that moment. A START step's stage beep
    // replaces the lap beep of the same moment; at the end of a rest the
    // signal to run replaces the stage beep.
    const char* Beep = "beep.wav";
    // A rest of these seconds begins at that moment (its enter cue sounds
    // then); 0 when none does.
    std::int32_t RestSeconds = 0;
};

// The beep at the end of the lap now running.
SoundOutlook OutlookAtBeep(RunState run, const ScriptSettings& settings, const TestProgramme& programme);
// The end of the rest now running.
SoundOutlook OutlookAtRestEnd(RunState run, const TestProgramme& programme);
