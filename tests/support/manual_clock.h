#pragma once
// A performance counter whose time is advanced by hand, installed through
// the platform clock's fake seam for as long as it lives.

#include "platform/clock.h"

#include <cmath>
#include <cstdint>

namespace testsupport {

class ManualClock {
public:
    explicit ManualClock(std::int64_t frequency = 1000000)
    {
        clock_source::InstallFake([this] { return now_; }, clock_source::Counter{true, frequency});
    }
    ~ManualClock() { clock_source::RemoveFake(); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(std::int64_t ticks) { now_ += ticks; }
    // In ticks of the installed frequency, to the nearest tick.
    void AdvanceSeconds(double seconds)
    {
        now_ += static_cast<std::int64_t>(std::llround(seconds * double(clock_source::Query().Frequency)));
    }
    std::int64_t Ticks() const { return now_; }

private:
    std::int64_t now_ = 0;
};

}  // namespace testsupport
