#pragma once
// The clocks the program reads: the high-resolution performance counter that
// times a run, and the calendar (today's date, the local date and time) that
// dates results and files. Tests install a ClockFake.

#include "platform/scoped_fake.h"

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <functional>

namespace clock_source {

struct Counter {
    bool Available = true;
    std::int64_t Frequency = 0; // ticks per second
};

// Ticks of the counter now.
std::int64_t Now();
// Frequency and availability of the counter.
Counter Query();
// Ticks per second of the counter, for every conversion between ticks and
// time (a counter that tells no frequency is taken as nanoseconds).
std::int64_t TicksPerSecond();

// The local date and time now.
QDateTime LocalNow();
// Today's date.
QDate Today();

// A clock for tests, in place while it lives. An empty Ticks leaves the real
// counter (and its facts); an empty LocalTime the real calendar.
struct ClockFake : ScopedFake<ClockFake> {
    std::function<std::int64_t()> Ticks;
    Counter Facts{true, 1000000};
    std::function<QDateTime()> LocalTime;
};

} // namespace clock_source
