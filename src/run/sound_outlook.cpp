#include "run/sound_outlook.h"

#include "run/programme_stepper.h"

#include <algorithm>

namespace {

constexpr std::int32_t LastStage = StageCount - 1;  // 21
constexpr std::int32_t LastStageRun = 20;

// The programme's steps of one call, on the copy: whether a START step
// comes, and the seconds of a rest that begins.
struct StepsTaken {
    bool StageStarted = false;
    std::int32_t RestSeconds = 0;
};

StepsTaken TakeSteps(RunState& run, const TestProgramme& programme)
{
    StepsTaken taken;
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

}  // namespace

SoundOutlook OutlookAtBeep(RunState run, const ScriptSettings& settings, const TestProgramme& programme)
{
    run.TotalLaps += 1.0f;
    run.LapInStage += 1.0f;
    const std::size_t stage = std::size_t(std::clamp(run.Stage, 0, LastStage));
    const bool stageEnds = float(settings.StageLaps[stage]) <= run.LapInStage;
    if (stageEnds) {
        run.LapInStage = 0.0f;
        if (run.Stage >= LastStageRun)
            run.Running = false;
        run.Stage = std::min(run.Stage + 1, LastStage);
    }
    const StepsTaken taken = TakeSteps(run, programme);
    SoundOutlook outlook;
    if (settings.StageBeep && (stageEnds || taken.StageStarted))
        outlook.Beep = "beep3.wav";
    outlook.RestSeconds = taken.RestSeconds;
    return outlook;
}

SoundOutlook OutlookAtRestEnd(RunState run, const TestProgramme& programme)
{
    run.Resting = false;
    SoundOutlook outlook;
    outlook.RestSeconds = TakeSteps(run, programme).RestSeconds;
    return outlook;
}
