#include "platform/clock.h"

#include <chrono>

namespace clock_source {

namespace {

std::function<std::int64_t()>& FakeNow()
{
    static std::function<std::int64_t()> fn;
    return fn;
}

Counter& FakeCounter()
{
    static Counter counter;
    return counter;
}

}  // namespace

std::int64_t Now()
{
    if (FakeNow())
        return FakeNow()();
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

Counter Query()
{
    if (FakeNow())
        return FakeCounter();
    // steady_clock is reported in nanoseconds on every platform we build for.
    return Counter{true, 1000000000};
}

std::int64_t TicksPerSecond()
{
    const std::int64_t frequency = Query().Frequency;
    return frequency > 0 ? frequency : 1000000000;
}

void InstallFake(std::function<std::int64_t()> nowFn, Counter counter)
{
    FakeNow() = std::move(nowFn);
    FakeCounter() = counter;
}

void RemoveFake() { FakeNow() = nullptr; }

}  // namespace clock_source
