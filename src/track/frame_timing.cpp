/*
 * Timing arithmetic for the frame loop, where not-a-number stands for an unknown time. FrameDue
 * treats such a time as no frame due, and NextPassDelay as the longest wait.
 */
#include "track/frame_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

double CounterSeconds(std::int64_t from, std::int64_t to, std::int64_t frequency)
{
    if (frequency <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    return double(to - from) / double(frequency);
}

double StageLapTime(const StageSchedule& schedule, int stage)
{
    if (stage < 0 || stage >= int(schedule.LapTime.size()))
        return std::numeric_limits<double>::quiet_NaN();
    return double(schedule.LapTime[std::size_t(stage)]);
}

namespace {

bool UsableLapTime(double lapTime)
{
    return std::isfinite(lapTime) && lapTime > 0.0;
}

} // namespace

bool FrameDue(double secondsSinceFrame, double lapTime)
{
    return UsableLapTime(lapTime) && secondsSinceFrame > lapTime * (1.0 / 30.0);
}

int NextPassDelay(double secondsSinceFrame, double lapTime)
{
    if (!UsableLapTime(lapTime) || !std::isfinite(secondsSinceFrame))
        return FramePassMaxWait;
    // Example: a lap time of 3 s gives a frame every 0.1 s. With 0.04 s since the last frame, 60
    // ms remain, clamped to 10. An overdue frame gives a negative value, clamped to 1.
    const double milliseconds = std::ceil((lapTime * (1.0 / 30.0) - secondsSinceFrame) * 1000.0);
    return int(std::clamp(milliseconds, 1.0, double(FramePassMaxWait)));
}

bool RestAtRightEnd(float totalLaps)
{
    const double laps = std::nearbyint(double(totalLaps)); // halves to even
    // 3 is odd, so true. 2.5 and 3.5 round to 2 and 4, so false. A NaN or infinite total gives
    // false.
    return std::isfinite(laps) && std::fmod(laps, 2.0) != 0.0;
}
