#pragma once
// The high-resolution performance counter. Tests install a fake.

#include <cstdint>
#include <functional>

namespace clock_source {

struct Counter {
    bool Available = true;
    std::int64_t Frequency = 0;  // ticks per second
};

// Ticks of the counter now.
std::int64_t Now();
// Frequency and availability of the counter.
Counter Query();
// Ticks per second of the counter, for every conversion between ticks and
// time (a counter that tells no frequency is taken as nanoseconds).
std::int64_t TicksPerSecond();

// A fake clock for tests: Now() returns what nowFn returns, Query() the
// given counter. Passing an empty function restores the real clock.
void InstallFake(std::function<std::int64_t()> nowFn, Counter counter);
void RemoveFake();

}  // namespace clock_source
