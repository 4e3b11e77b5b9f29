/*
 * Reads the run counter and the calendar. Each answer comes from an installed ClockFake where that
 * fake sets the matching function, and from steady_clock or QDateTime otherwise.
 */
#include "platform/clock.h"

#include <chrono>

namespace clock_source {

std::int64_t Now()
{
    // A fake's Facts are used only when its Ticks is set, so Now and Query speak of the same
    // counter.
    if (const ClockFake* fake = ClockFake::Installed(); fake && fake->Ticks)
        return fake->Ticks();
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

Counter Query()
{
    if (const ClockFake* fake = ClockFake::Installed(); fake && fake->Ticks)
        return fake->Facts;
    // steady_clock is reported in nanoseconds on every platform we build for.
    return Counter{true, 1000000000};
}

std::int64_t TicksPerSecond()
{
    const std::int64_t frequency = Query().Frequency;
    // A Frequency of 0 or less, as a fake may report, is taken as nanoseconds.
    return frequency > 0 ? frequency : 1000000000;
}

QDateTime LocalNow()
{
    if (const ClockFake* fake = ClockFake::Installed(); fake && fake->LocalTime)
        return fake->LocalTime();
    return QDateTime::currentDateTime();
}

QDate Today()
{
    return LocalNow().date();
}

} // namespace clock_source
