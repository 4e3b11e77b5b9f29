#include "run/programme_stepper.h"

namespace {

constexpr int LastStep = ProgrammeSteps - 1; // 1000
constexpr std::int32_t FirstStage = 1;
constexpr std::int32_t LastStage = StageCount - 1; // 21

} // namespace

bool operator==(const ProgrammeAction& a, const ProgrammeAction& b)
{
    return a.What == b.What && a.Value == b.Value;
}

std::optional<ProgrammeAction> ProgrammeStepper::Next()
{
    if (waiting_)
        return std::nullopt;
    // The first step of a call is always taken (a RUN step counting its laps
    // is where a beep finds the programme); later ones only while nothing
    // waits and the run goes on.
    const bool goOn = first_ ? run_.Running : !run_.Resting && !run_.RunStepActive && run_.Running;
    first_ = false;
    if (!goOn) {
        waiting_ = true;
        return std::nullopt;
    }
    for (;;) {
        if (const auto action = TakeStep()) {
            waiting_ = action->What != ProgrammeAction::Kind::StartStage;
            return action;
        }
        // The step was passed at once (REST 0, the last lap of a RUN step).
        if (run_.Resting || run_.RunStepActive || !run_.Running) {
            waiting_ = true;
            return std::nullopt;
        }
    }
}

// Takes the step at ProgrammePos: the action it asks for, or nothing when it
// is passed at once.
std::optional<ProgrammeAction> ProgrammeStepper::TakeStep()
{
    using Kind = ProgrammeAction::Kind;
    // Past the last step (a programme whose step 1000 is not its end).
    if (run_.ProgrammePos < 0 || run_.ProgrammePos > LastStep)
        return ProgrammeAction{Kind::End, 0};
    const ProgrammeStep step = programme_.Steps[std::size_t(run_.ProgrammePos)];
    switch (step.Kind) {
    case 'P':
        run_.ProgrammePos += 1;
        // No time to rest: the programme goes on at once.
        if (step.Value <= 0)
            return std::nullopt;
        return ProgrammeAction{Kind::Rest, step.Value};
    case 'R':
        run_.RunLapsLeft -= 1;
        if (!run_.RunStepActive) {
            run_.RunStepActive = true;
            run_.RunLapsLeft = step.Value;
        }
        if (run_.RunLapsLeft != 0)
            return ProgrammeAction{Kind::RunLaps, run_.RunLapsLeft};
        run_.RunStepActive = false;
        run_.ProgrammePos += 1;
        return std::nullopt;
    case 'S':
        // A START outside the stages ends the programme (Start refuses such
        // a script, so a run never gets here).
        if (step.Value < FirstStage || step.Value > LastStage)
            return ProgrammeAction{Kind::End, 0};
        run_.ProgrammePos += 1;
        return ProgrammeAction{Kind::StartStage, step.Value};
    default:
        // The end of the programme; ProgrammePos stays on it.
        return ProgrammeAction{Kind::End, 0};
    }
}

ProgrammeStepsTaken TakeProgrammeSteps(RunState& run, const TestProgramme& programme)
{
    ProgrammeStepsTaken taken;
    ProgrammeStepper steps(run, programme);
    while (const auto action = steps.Next()) {
        switch (action->What) {
        case ProgrammeAction::Kind::StartStage:
            taken.StageStarted = true;
            run.Stage = action->Value;
            run.LapInStage = 0.0f;
            break;
        case ProgrammeAction::Kind::Rest:
            run.Resting = true;
            taken.RestSeconds = action->Value;
            break;
        case ProgrammeAction::Kind::RunLaps:
            break;
        case ProgrammeAction::Kind::End:
            run.Running = false;
            break;
        }
    }
    return taken;
}
