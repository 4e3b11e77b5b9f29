#include "run/beep_clock.h"

#include "definitions/script_catalogue.h"
#include "platform/clock.h"
#include "platform/number_text.h"

#include <QTimer>
#include <climits>
#include <cmath>

namespace {

std::int64_t Frequency()
{
    const clock_source::Counter counter = clock_source::Query();
    return counter.Frequency > 0 ? counter.Frequency : 1000000000;
}

std::int64_t SecondsToTicks(double seconds) { return std::llround(seconds * double(Frequency())); }

}  // namespace

void BeepClock::Attach(QTimer* timer)
{
    if (timer_ == timer)
        return;
    timer_ = timer;
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->stop();
    enabled_ = false;
}

void BeepClock::SetLapTime(float lapTime)
{
    // A lap time that cannot drive a timer never reaches here in a run (Start
    // refuses such a script); keep the old one rather than convert it.
    if (!LapTimeUsable(lapTime))
        return;
    const int interval = int(numtext::RoundHalfEven(1000.0 * double(lapTime)));
    lapSeconds_ = double(lapTime);
    if (interval == interval_)
        return;
    interval_ = interval;
    if (enabled_) {
        next_ = reference_ + SecondsToTicks(lapSeconds_);
        Arm();
    }
}

void BeepClock::Enable()
{
    if (Enabled())
        return;
    enabled_ = true;
    reference_ = clock_source::Now();
    next_ = reference_ + SecondsToTicks(lapSeconds_);
    Arm();
}

void BeepClock::Disable()
{
    enabled_ = false;
    if (timer_)
        timer_->stop();
}

bool BeepClock::Enabled() const { return enabled_ && timer_ && timer_->isActive(); }

void BeepClock::Tick()
{
    if (!enabled_)
        return;
    const std::int64_t now = clock_source::Now();
    const std::int64_t lap = SecondsToTicks(lapSeconds_);
    reference_ = next_;
    // A beep more than a lap late (the machine slept): start afresh from now
    // rather than fire the missed beeps in a burst.
    if (now - reference_ > lap)
        reference_ = now;
    next_ = reference_ + lap;
    Arm();
}

void BeepClock::Arm()
{
    if (!timer_)
        return;
    const std::int64_t remaining = next_ - clock_source::Now();
    const double ms = remaining <= 0 ? 0.0 : double(remaining) * 1000.0 / double(Frequency());
    // The event loop wakes on whole milliseconds at or after the aim, so aim
    // at the millisecond below; the rest is within one millisecond.
    const double whole = std::min(std::floor(ms), double(INT_MAX));
    timer_->start(int(whole));
}
