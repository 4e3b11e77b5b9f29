#pragma once
// The course of a run: every moment at which a player can drop out, worked
// out from the script at Start exactly as the beeps will count it. The
// coach's corrections are checked against it, and a player still running at
// the natural end of the run gets its last moment.
//
// Point i is the run after i beeps (point 0: just after Start): the stage
// and lap the screen shows, the laps run and the VO2 max estimate, the
// values a click at that moment records. A run that ends by itself after the
// last lap of a stage shows the next stage's first moment; its finisher is
// written as the stage just completed with all its laps (20:15 rather than
// 21:0), the highest score of the run.

#include "definitions/script_settings.h"
#include "definitions/stage_schedule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CoursePoint {
    std::int32_t Stage = 1;
    float LapInStage = 0.0f;
    float TotalLaps = 0.0f;
    float Vo2Max = 0.0f;
};

// The script a run was started with, as far as its results need it.
struct RunScript {
    const ScriptSettings& Settings;
    const TestProgramme& Programme;
    std::int32_t StartStage = 1;
    bool IRTL1 = false;
    bool IRTL2 = false;
};

class RunCourse {
public:
    // Works the course out from the script (at Start). testTag names the
    // script on every result of the run.
    void Plan(const RunScript& script, const std::string& testTag);
    // No run since the team was loaded: nothing to record or correct.
    void Forget();
    bool Planned() const { return planned_; }

    // The run ended after totalLaps laps; naturalEnd when it ended by itself.
    void Ended(float totalLaps, bool naturalEnd);
    bool HasEnded() const { return ended_; }

    const std::string& TestTag() const { return testTag_; }
    float LapDistance() const { return lapDistance_; }
    // Every point of the course up to its natural end.
    const std::vector<CoursePoint>& Points() const { return points_; }
    // The result of a player who runs to the natural end.
    CoursePoint Finish() const;
    // The last moment the run reached (its finisher's form at a natural end).
    CoursePoint EndPoint() const;

    // The point of stage:lap among those the run went through (all of the
    // course while it runs, up to its end once it has ended), or the
    // coach's reason why there is none.
    struct Lookup {
        std::optional<CoursePoint> Point;
        std::string Problem;
    };
    Lookup Find(std::int32_t stage, std::int32_t lap) const;

private:
    std::vector<CoursePoint> Reached() const;

    bool planned_ = false;
    bool ended_ = false;
    bool naturalEnd_ = false;
    std::size_t lastPoint_ = 0;
    std::string testTag_;
    float lapDistance_ = 0.0f;
    std::vector<CoursePoint> points_;
    std::optional<CoursePoint> finish_; // when the last beep completed a stage
};
