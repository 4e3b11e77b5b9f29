/*
 * Works out a beep's effect without touching the live run. NextLapStep counts the lap and moves to
 * the next stage once the stage's laps are done. It then takes the programme's steps on a copy of
 * the run to learn whether a START or a rest comes with the beep. CountLap writes a step's
 * counters back, and LapAfterNextBeep chains two steps to find what the beep after next begins.
 */
#include "run/lap_step.h"

#include "run/programme_stepper.h"

#include <algorithm>

namespace {

constexpr std::int32_t LastStage = StageCount - 1; // 21
constexpr std::int32_t LastStageRun = 20;

} // namespace

std::int32_t StageAfter(std::int32_t stage)
{
    return std::min(stage + 1, LastStage);
}

bool RunEndsAfterStage(std::int32_t stage)
{
    return stage >= LastStageRun;
}

const char* BeepSound(const ScriptSettings& settings, bool stageChanges)
{
    return settings.StageBeep && stageChanges ? "beep3.wav" : "beep.wav";
}

LapStep NextLapStep(const RunState& run, const ScriptSettings& settings, const TestProgramme& programme)
{
    LapStep step;
    step.Stage = run.Stage;
    step.TotalLaps = run.TotalLaps + 1.0f;
    step.LapInStage = run.LapInStage + 1.0f;
    // The clamp keeps StageLaps indexed inside the table even for a stage out of range.
    const std::size_t stage = std::size_t(std::clamp(run.Stage, 0, LastStage));
    if (float(settings.StageLaps[stage]) <= step.LapInStage) {
        step.StageComplete = true;
        // This is judged on the stage before it advances, so stage 20 ends the run even though
        // Stage becomes 21.
        step.RunEnds = RunEndsAfterStage(run.Stage);
        step.LapInStage = 0.0f;
        step.Stage = StageAfter(run.Stage);
    }
    // What the programme does then, on a copy of the run with the lap counted.
    RunState after = run;
    CountLap(after, step);
    const ProgrammeStepsTaken taken = TakeProgrammeSteps(after, programme);
    step.StageStarted = taken.StageStarted;
    step.RestSeconds = taken.RestSeconds;
    step.Beep = BeepSound(settings, step.StageComplete || step.StageStarted);
    return step;
}

LapEnd EndOf(const LapStep& step)
{
    // The run's end outranks a rest, and a rest outranks a level change.
    if (step.RunEnds)
        return LapEnd::End;
    if (step.RestSeconds > 0)
        return LapEnd::Rest;
    return step.StageComplete ? LapEnd::Level : LapEnd::Lap;
}

LapAhead LapAfterNextBeep(const RunState& run, const ScriptSettings& settings, const TestProgramme& programme)
{
    const LapStep next = NextLapStep(run, settings, programme);
    RunState after = run;
    CountLap(after, next);
    // The copy takes the programme's steps too, so the second NextLapStep starts from where the
    // next beep leaves the run.
    TakeProgrammeSteps(after, programme);
    return {after.Stage, EndOf(NextLapStep(after, settings, programme))};
}

void CountLap(RunState& run, const LapStep& step)
{
    run.TotalLaps = step.TotalLaps;
    run.LapInStage = step.LapInStage;
    run.Stage = step.Stage;
    if (step.RunEnds)
        run.Running = false;
}
