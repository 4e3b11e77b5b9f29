#pragma once
// What a run's programme asks for next.
//
// The programme is taken one step at a time from RunState::ProgrammePos at
// Start, after every beep and at the end of every rest, until a step has to
// wait: a RUN step waits for its laps (one per beep), a REST step for the end
// of the rest, the end of the programme for nothing more. A START step does
// not wait: the steps after it follow at once. The stepper decides and keeps
// the programme's place in RunState; the window carries the actions out.

#include "definitions/stage_schedule.h"
#include "run/run_state.h"

#include <cstdint>
#include <optional>

// One thing the programme asks the run to do.
struct ProgrammeAction {
    enum class Kind {
        StartStage, // Value: the stage (1 to 21); the lap count starts again
        RunLaps,    // Value: the laps still to run; the programme waits for the beeps
        Rest,       // Value: the seconds of the rest (1 and more); the programme waits for its end
        End,        // the programme is over: the run ends
    };
    Kind What = Kind::End;
    std::int32_t Value = 0;
};

bool operator==(const ProgrammeAction& a, const ProgrammeAction& b);

// The steps of one call. Each Next() takes steps until one asks for an
// action, and moves ProgrammePos, RunStepActive and RunLapsLeft of the run
// past what it took; the caller carries out the action (Resting, Stage,
// Running belong to it) before asking again. A call takes no step at all
// when the run has ended already (after stage 20 in the same beep).
//
//     ProgrammeStepper steps(Run, Programme);
//     while (const auto action = steps.Next()) { ... }
class ProgrammeStepper {
public:
    ProgrammeStepper(RunState& run, const TestProgramme& programme) : run_(run), programme_(programme) {}

    // The next action of this call, or nothing once the programme waits.
    std::optional<ProgrammeAction> Next();

private:
    std::optional<ProgrammeAction> TakeStep();

    RunState& run_;
    const TestProgramme& programme_;
    bool first_ = true;
    bool waiting_ = false;
};

// What one call's steps did, carried out on a run that is not the window's:
// a copy worked out ahead of a beep or a rest's end, or the course planned at
// Start. A START step sets the stage and starts its lap count again, a REST
// step sets Resting, the end of the programme clears Running, as
// ScriptFileProcessing does on the window's run.
struct ProgrammeStepsTaken {
    bool StageStarted = false;    // a START step came
    std::int32_t RestSeconds = 0; // a rest of these seconds begins (0: none)
};
ProgrammeStepsTaken TakeProgrammeSteps(RunState& run, const TestProgramme& programme);
