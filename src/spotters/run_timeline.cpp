#include "spotters/run_timeline.h"

#include <algorithm>

namespace spotters {

void RunTimeline::Started(std::int64_t ticks, const CoursePoint& point, const std::string& teamFile)
{
    ++run_;
    ended_ = false;
    teamChanged_ = false;
    endTicks_ = 0;
    teamFile_ = teamFile;
    moments_.clear();
    moments_.push_back({ticks, point});
}

void RunTimeline::Beeped(std::int64_t ticks, const CoursePoint& point)
{
    if (!Running())
        return;
    // The counter never runs backwards; should a reading do so, the beep
    // counts from the moment before it.
    moments_.push_back({std::max(ticks, moments_.back().Ticks), point});
}

void RunTimeline::Ended(std::int64_t ticks)
{
    if (!Running())
        return;
    ended_ = true;
    endTicks_ = std::max(ticks, moments_.back().Ticks);
}

void RunTimeline::TeamChanged()
{
    teamChanged_ = true;
}

RunTimeline::Found RunTimeline::At(std::int64_t ticks) const
{
    if (run_ == 0 || teamChanged_)
        return {};
    if (ticks < moments_.front().Ticks)
        return {Where::BeforeRun, {}};
    if (ended_ && ticks > endTicks_)
        return {Where::AfterEnd, {}};
    // The last moment at or before ticks.
    const auto after = std::upper_bound(moments_.begin(), moments_.end(), ticks,
                                        [](std::int64_t t, const Moment& m) { return t < m.Ticks; });
    return {Where::InRun, std::prev(after)->Point};
}

std::int64_t ComputerClock::Ms(std::int64_t ticks) const
{
    const std::int64_t since = ticks - OriginTicks;
    return since / TicksPerSecond * 1000 + since % TicksPerSecond * 1000 / TicksPerSecond;
}

std::int64_t ComputerClock::Ticks(std::int64_t ms) const
{
    // Rounded up, so that the tick of a millisecond lies within it.
    return OriginTicks + ms / 1000 * TicksPerSecond + (ms % 1000 * TicksPerSecond + 999) / 1000;
}

void ClockOffset::Pinged(double sentMs, double computerMs, double receivedMs)
{
    const double roundTrip = receivedMs - sentMs;
    if (roundTrip < 0.0)
        return;
    if (known_ && roundTrip >= roundTrip_)
        return;
    known_ = true;
    roundTrip_ = roundTrip;
    offset_ = computerMs - (sentMs + receivedMs) / 2.0;
}

} // namespace spotters
