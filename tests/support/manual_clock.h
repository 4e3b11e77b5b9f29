#pragma once
// A performance counter whose time is advanced by hand, with a calendar that
// moves along with it, installed as the platform clock's fake for as long as
// it lives.

#include "platform/clock.h"

#include <QDateTime>
#include <cmath>
#include <cstdint>

namespace testsupport {

class ManualClock {
public:
    explicit ManualClock(std::int64_t frequency = 1000000, const QDateTime& localTime = QDateTime::currentDateTime())
        : local_(localTime)
    {
        fake_.Ticks = [this] { return now_; };
        fake_.Facts = clock_source::Counter{true, frequency};
        fake_.LocalTime = [this] { return local_.addMSecs((now_ - localAt_) * 1000 / fake_.Facts.Frequency); };
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(std::int64_t ticks) { now_ += ticks; }
    // In ticks of the installed frequency, to the nearest tick.
    void AdvanceSeconds(double seconds)
    {
        now_ += static_cast<std::int64_t>(std::llround(seconds * double(fake_.Facts.Frequency)));
    }
    std::int64_t Ticks() const { return now_; }
    // The calendar reads localTime now and moves on with the counter.
    void SetLocalTime(const QDateTime& localTime)
    {
        local_ = localTime;
        localAt_ = now_;
    }
    // From now on the real counter and calendar answer (for as long as the
    // object lives, no other clock is installed over them).
    void UseRealClock()
    {
        fake_.Ticks = nullptr;
        fake_.LocalTime = nullptr;
    }

private:
    clock_source::ClockFake fake_;
    std::int64_t now_ = 0;
    QDateTime local_;
    std::int64_t localAt_ = 0;
};

} // namespace testsupport
