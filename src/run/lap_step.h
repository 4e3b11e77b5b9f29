#pragma once
// What a beep does to the run, decided once from the run as it stands before
// the beep: the lap it counts, whether it completes the stage (the next stage
// follows; after stage 20 the run ends with it), what the programme does in
// the same moment (a START step, a rest that begins), and the sound the beep
// channel gives then. The beep clock's hand-ahead asks a quarter second
// before the beep, BeepTimerTimer asks at the beep, and the course planned at
// Start asks for every beep of the run: all of them count laps this one way.

#include "definitions/script_settings.h"
#include "definitions/stage_schedule.h"
#include "run/run_state.h"

#include <cstdint>

struct LapStep {
    // The counters once the beep has counted its lap, before the programme's
    // steps: the lap in the stage starts again at 0 and the stage moves on
    // when the lap completes the stage.
    std::int32_t Stage = 1;
    float LapInStage = 0.0f;
    float TotalLaps = 0.0f;
    bool StageComplete = false;   // the lap was the stage's last
    bool RunEnds = false;         // ... of stage 20 or later: the run ends with this beep
    bool StageStarted = false;    // a START step of the programme comes with the beep
    std::int32_t RestSeconds = 0; // a rest of these seconds begins with the beep (0: none)
    // The beep channel's sound on the beep's moment: the stage beep when the
    // script sounds one and a stage ends or starts then, else the lap beep.
    const char* Beep = "beep.wav";
};

// What a beep begins: a lap of the same level, the next level, a rest of
// the programme, or the run's end.
enum class LapEnd { Lap, Level, Rest, End };
LapEnd EndOf(const LapStep& step);

// The seconds before a level's end (or a rest, or the run's end) in which
// the runners are warned of it.
constexpr double LevelWarningSeconds = 5.0;

// The lap the next beep begins, seen from the run as it stands: its stage,
// and what the beep that ends it begins.
struct LapAhead {
    std::int32_t Stage = 1;
    LapEnd End = LapEnd::Lap;
};
LapAhead LapAfterNextBeep(const RunState& run, const ScriptSettings& settings, const TestProgramme& programme);

// The beep that ends the lap run now.
LapStep NextLapStep(const RunState& run, const ScriptSettings& settings, const TestProgramme& programme);
// Counts the step's lap on run: its stage and lap counters, and Running
// cleared when the run ends with it.
void CountLap(RunState& run, const LapStep& step);

// The stage after stage when its laps are done (never past the schedule's
// last), and whether the run ends then (stage 20 and later).
std::int32_t StageAfter(std::int32_t stage);
bool RunEndsAfterStage(std::int32_t stage);

// The beep channel's sound: the stage beep when a stage ends or starts and
// the script asks for it, else the lap beep.
const char* BeepSound(const ScriptSettings& settings, bool stageChanges);
