#include "run/run_course.h"

#include "definitions/line_fields.h"
#include "definitions/vo2max.h"
#include "platform/number_text.h"
#include "run/lap_step.h"
#include "run/programme_stepper.h"
#include "run/run_state.h"

#include <algorithm>

namespace {

constexpr std::int32_t FirstStage = 1;
constexpr std::int32_t LastStage = StageCount - 1; // 21
// A script whose programme never ends and never reaches stage 20 would
// go on for ever; no real run has this many laps.
constexpr std::size_t MaxLaps = 100000;

int Lap(float lapInStage)
{
    return int(numtext::RoundHalfEven(lapInStage));
}

// Takes the programme as far as it goes without a beep, as the window does
// at Start, after each beep and at the end of each rest.
void FollowProgramme(RunState& run, const TestProgramme& programme)
{
    for (;;) {
        TakeProgrammeSteps(run, programme);
        // A rest costs no lap: its end goes on with the programme.
        if (!run.Resting || !run.Running)
            return;
        run.Resting = false;
    }
}

} // namespace

void RunCourse::Plan(const RunScript& script, const std::string& testTag)
{
    const ScriptSettings& s = script.Settings;
    planned_ = true;
    ended_ = false;
    naturalEnd_ = false;
    lastPoint_ = 0;
    testTag_ = testTag;
    lapDistance_ = s.LapDistance;
    points_.clear();
    finish_.reset();

    RunState run;
    run.Stage = std::clamp(script.StartStage, FirstStage, LastStage);
    run.Running = true;
    FollowProgramme(run, script.Programme);
    points_.push_back({run.Stage, run.LapInStage, run.TotalLaps, run.Vo2Max});
    while (run.Running && points_.size() <= MaxLaps) {
        // One beep, counted as BeepTimerTimer counts it.
        const std::int32_t stage = run.Stage;
        const LapStep step = NextLapStep(run, s, script.Programme);
        CountLap(run, step);
        run.LevelEquivalent = FindStagefromRunSpeed(s.StageSpeed[std::size_t(run.Stage)]);
        run.Vo2Max = Vo2MaxEstimate(run.LevelEquivalent, run.LapInStage, run.TotalLaps, s.LapDistance, script.IRTL1,
                                    script.IRTL2);
        points_.push_back({run.Stage, run.LapInStage, run.TotalLaps, run.Vo2Max});
        FollowProgramme(run, script.Programme);
        if (!run.Running && step.StageComplete) {
            // The end came with the last lap of a stage: the finisher has
            // run all of that stage.
            CoursePoint last = points_.back();
            last.Stage = stage;
            last.LapInStage = float(s.StageLaps[std::size_t(stage)]);
            finish_ = last;
        }
    }
}

void RunCourse::Forget()
{
    planned_ = false;
    ended_ = false;
    points_.clear();
    finish_.reset();
}

void RunCourse::Ended(float totalLaps, bool naturalEnd)
{
    ended_ = true;
    naturalEnd_ = naturalEnd;
    const long laps = numtext::RoundHalfEven(std::max(totalLaps, 0.0f));
    lastPoint_ = points_.empty() ? 0 : std::min(std::size_t(laps), points_.size() - 1);
    if (naturalEnd)
        lastPoint_ = points_.empty() ? 0 : points_.size() - 1;
}

CoursePoint RunCourse::Finish() const
{
    if (finish_)
        return *finish_;
    return points_.empty() ? CoursePoint() : points_.back();
}

CoursePoint RunCourse::EndPoint() const
{
    const std::vector<CoursePoint> reached = Reached();
    return reached.empty() ? CoursePoint() : reached.back();
}

std::vector<CoursePoint> RunCourse::Reached() const
{
    if (points_.empty())
        return {};
    const std::size_t last = ended_ ? lastPoint_ : points_.size() - 1;
    std::vector<CoursePoint> reached(points_.begin(), points_.begin() + std::ptrdiff_t(last + 1));
    // At a natural end the last moment is the finisher's: 20:15, not 21:0.
    if ((!ended_ || naturalEnd_) && last == points_.size() - 1)
        reached.back() = Finish();
    return reached;
}

RunCourse::Lookup RunCourse::Find(std::int32_t stage, std::int32_t lap) const
{
    const std::vector<CoursePoint> reached = Reached();
    int lowest = -1;
    int highest = -1;
    for (const CoursePoint& p : reached) {
        if (p.Stage != stage)
            continue;
        if (Lap(p.LapInStage) == lap)
            return {p, {}};
        lowest = lowest < 0 ? Lap(p.LapInStage) : std::min(lowest, Lap(p.LapInStage));
        highest = std::max(highest, Lap(p.LapInStage));
    }
    if (reached.empty())
        return {std::nullopt, "There is no run to record a result in."};
    if (highest < 0) {
        const CoursePoint& first = reached.front();
        const CoursePoint& last = reached.back();
        return {std::nullopt, "This run went from " + IntToText(first.Stage) + ":" + IntToText(Lap(first.LapInStage)) +
                                  " to " + IntToText(last.Stage) + ":" + IntToText(Lap(last.LapInStage)) +
                                  "; it had no stage " + IntToText(stage) + "."};
    }
    return {std::nullopt, "In this run stage " + IntToText(stage) + " went from lap " + IntToText(lowest) + " to lap " +
                              IntToText(highest) + "."};
}
