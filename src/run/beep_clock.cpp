#include "run/beep_clock.h"

#include "definitions/script_catalogue.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "run/hand_ahead_timer.h"

#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

std::int64_t SecondsToTicks(double seconds)
{
    return std::llround(seconds * double(clock_source::TicksPerSecond()));
}

} // namespace

BeepClock::BeepClock() = default;
BeepClock::~BeepClock() = default;

void BeepClock::SetHandAhead(BeepHandAhead hands)
{
    WithdrawHanded();
    hands_ = std::move(hands);
    MakeHandAheadTimer(aheadTimer_, [this] { HandAheadDue(); });
}

void BeepClock::HandAheadDue()
{
    if (!enabled_ || handed_ || !hands_.Hand)
        return;
    handed_ = true;
    hands_.Hand(next_);
}

void BeepClock::WithdrawHanded()
{
    if (aheadTimer_)
        aheadTimer_->stop();
    if (handed_ && hands_.Withdraw)
        hands_.Withdraw();
    handed_ = false;
}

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
    const double previous = std::exchange(lapSeconds_, double(lapTime));
    if (interval == interval_) {
        // The beep already aimed stays; the laps after it take the new time.
        if (enabled_ && previous != lapSeconds_) {
            anchor_ = next_;
            elapsed_ = -lapSeconds_;
        }
        return;
    }
    interval_ = interval;
    if (enabled_)
        Restart(reference_, Period::Same);
}

void BeepClock::Enable()
{
    if (Enabled())
        return;
    enabled_ = true;
    Restart(clock_source::Now(), Period::New);
}

void BeepClock::EnableFrom(std::int64_t ticks)
{
    if (Enabled())
        return;
    enabled_ = true;
    Restart(ticks, Period::New);
}

void BeepClock::EnableAt(std::int64_t ticks)
{
    if (Enabled())
        return;
    enabled_ = true;
    Restart(ticks, Period::Continued);
}

void BeepClock::SetDisplayDelay(std::int64_t ticks)
{
    delay_ = std::max<std::int64_t>(ticks, 0);
    if (enabled_)
        Arm();
}

void BeepClock::Disable()
{
    enabled_ = false;
    if (timer_)
        timer_->stop();
    WithdrawHanded();
}

bool BeepClock::Enabled() const
{
    return enabled_ && timer_ && timer_->isActive();
}

void BeepClock::Tick()
{
    if (!enabled_)
        return;
    const std::int64_t now = clock_source::Now();
    // A beep far too late (the machine slept): start afresh from now rather
    // than fire the missed beeps in a burst.
    if (now - next_ - delay_ > SecondsToTicks(std::max(lapSeconds_, MaxCatchUpSeconds))) {
        Restart(now, Period::New);
        return;
    }
    // The beep handed in for this moment is the one now due.
    handed_ = false;
    elapsed_ += lapSeconds_;
    reference_ = next_;
    next_ = anchor_ + SecondsToTicks(elapsed_ + lapSeconds_);
    Arm();
}

// The period starts at from: the next beep one lap later. The sum of lap
// times is kept in seconds from the anchor, so no rounding adds up. A beep
// handed in for another moment is withdrawn; a new period (not one carried
// on from the last beep) anchors the sound's timeline at its start, or goes
// on on the timeline of the last when it was scheduled on it.
void BeepClock::Restart(std::int64_t from, Period period)
{
    WithdrawHanded();
    if (period == Period::New && hands_.Anchor)
        hands_.Anchor(from);
    if (period == Period::Continued && hands_.Continue)
        hands_.Continue(from);
    anchor_ = from;
    elapsed_ = 0.0;
    reference_ = from;
    next_ = anchor_ + SecondsToTicks(lapSeconds_);
    Arm();
}

void BeepClock::Arm()
{
    if (!timer_)
        return;
    const std::int64_t now = clock_source::Now();
    const auto toMs = [](std::int64_t ticks) {
        return ticks <= 0 ? 0.0 : double(ticks) * 1000.0 / double(clock_source::TicksPerSecond());
    };
    const double ms = toMs(next_ - now);
    // The event loop wakes on whole milliseconds at or after the aim, so aim
    // at the millisecond below; the rest is within one millisecond.
    const double whole = std::min(std::floor(toMs(next_ + delay_ - now)), double(INT_MAX));
    timer_->start(int(whole));
    if (aheadTimer_ && hands_.Hand && !handed_) {
        const double aheadMs = std::max(0.0, ms - 1000.0 * hands_.LeadSeconds);
        aheadTimer_->start(int(std::min(std::floor(aheadMs), double(INT_MAX))));
    }
}
