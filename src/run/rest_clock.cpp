/*
 * Keeps a rest's end and its exit cue as counter readings and turns them into single-shot timer
 * starts, worked out again from the clock on every Arm. Begin or Resume sets the readings and arms
 * the timers. The rest and exit-cue timers fire at each moment plus the display delay. A third
 * timer, set up by SetHandAhead, fires a lead before the earliest moment not yet handed in, and
 * WithdrawHanded recalls what was handed whenever the moments change.
 */
#include "run/rest_clock.h"

#include "platform/clock.h"
#include "platform/number_text.h"
#include "run/hand_ahead_timer.h"

#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

int ClampedMs(std::int64_t ms)
{
    return int(std::clamp<std::int64_t>(ms, 0, INT_MAX));
}

} // namespace

// Zero or past spans give 0, so a moment already gone fires its timer at once. With, say, 1 000
// 000 ticks per second, 2 500 ticks are 2.5 ms and round to 2, and 3 500 ticks round to 4.
int TicksToTimerMs(std::int64_t ticks)
{
    if (ticks <= 0)
        return 0;
    return ClampedMs(numtext::RoundHalfEven(double(ticks) * 1000.0 / double(clock_source::TicksPerSecond())));
}

RestClock::RestClock() = default;
RestClock::~RestClock() = default;

void RestClock::Attach(QTimer* restTimer, QTimer* exitCueTimer)
{
    // An unchanged pair returns before the stop below, so timers already running keep their
    // starts.
    if (restTimer_ == restTimer && exitCueTimer_ == exitCueTimer)
        return;
    restTimer_ = restTimer;
    exitCueTimer_ = exitCueTimer;
    for (QTimer* timer : {restTimer_, exitCueTimer_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        timer->stop();
    }
    resting_ = false;
    exitCuePending_ = false;
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;
}

void RestClock::SetHandAhead(RestHandAhead hands)
{
    // Anything handed in under the old hands is recalled through their Withdraw before the hands
    // are replaced.
    WithdrawHanded();
    hands_ = std::move(hands);
    MakeHandAheadTimer(aheadTimer_, [this] { HandAheadDue(); });
}

void RestClock::SetDisplayDelay(std::int64_t ticks)
{
    delay_ = std::max<std::int64_t>(ticks, 0);
}

void RestClock::HandAheadDue()
{
    if (!resting_ || frozenRestLeft_ >= 0)
        return;
    const std::int64_t lead = std::llround(hands_.LeadSeconds * double(clock_source::TicksPerSecond()));
    const std::int64_t now = clock_source::Now();
    // Each moment is handed in once, and only when it is at most the lead away and its hand is
    // set; the flags stop a later call from handing it in again.
    if (exitCuePending_ && !exitCueHanded_ && exitCueAt_ - now <= lead && hands_.ExitCue) {
        exitCueHanded_ = true;
        hands_.ExitCue(exitCueAt_);
    }
    if (!endHanded_ && endsAt_ - now <= lead && hands_.End) {
        endHanded_ = true;
        hands_.End(endsAt_);
    }
    Arm();
}

void RestClock::WithdrawHanded()
{
    if (aheadTimer_)
        aheadTimer_->stop();
    // Withdraw runs only when something was handed in; clearing both flags lets the next Arm hand
    // the moments in anew.
    if ((endHanded_ || exitCueHanded_) && hands_.Withdraw)
        hands_.Withdraw();
    endHanded_ = false;
    exitCueHanded_ = false;
}

// The two timers run to their moments plus the display delay; the lead timer
// to the first moment whose sound is not handed in yet, less the lead.
void RestClock::Arm()
{
    const std::int64_t now = clock_source::Now();
    if (restTimer_)
        restTimer_->start(TicksToTimerMs(endsAt_ + delay_ - now));
    if (exitCueTimer_) {
        if (exitCuePending_)
            exitCueTimer_->start(TicksToTimerMs(exitCueAt_ + delay_ - now));
        else
            exitCueTimer_->stop();
    }
    if (!aheadTimer_)
        return;
    const std::int64_t lead = std::llround(hands_.LeadSeconds * double(clock_source::TicksPerSecond()));
    std::int64_t due = -1;
    if (!endHanded_ && hands_.End)
        due = endsAt_;
    // The earliest unhanded moment wins: with a lead of 0.25 s and a 10 s rest whose cue is at 7.5
    // s, the lead timer fires at 7.25 s, then, once the cue is handed, at 9.75 s.
    if (exitCuePending_ && !exitCueHanded_ && hands_.ExitCue)
        due = due < 0 ? exitCueAt_ : std::min(due, exitCueAt_);
    if (due < 0)
        aheadTimer_->stop();
    else
        aheadTimer_->start(TicksToTimerMs(due - lead - now));
}

void RestClock::Begin(std::int32_t seconds)
{
    Begin(seconds, clock_source::Now());
}

void RestClock::Begin(std::int32_t seconds, std::int64_t from)
{
    WithdrawHanded();
    const std::int64_t ticksPerSecond = clock_source::TicksPerSecond();
    endsAt_ = from + std::int64_t(seconds) * ticksPerSecond;
    resting_ = true;
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;
    // Compared in whole milliseconds: 3 s gives 3000 − 2500 > 0, a cue 0.5 s after from; 2 s gives
    // −500, so there is no cue.
    exitCuePending_ = std::int64_t(seconds) * 1000 - std::int64_t(ExitCueLead * 1000) > 0;
    if (exitCuePending_)
        exitCueAt_ = endsAt_ - std::llround(ExitCueLead * double(ticksPerSecond));
    Arm();
}

void RestClock::Ended()
{
    if (restTimer_)
        restTimer_->stop();
    if (aheadTimer_)
        aheadTimer_->stop();
    // Its sound is the handler's now.
    endHanded_ = false;
    resting_ = false;
}

void RestClock::ExitCueGiven()
{
    exitCuePending_ = false;
    exitCueHanded_ = false;
    if (exitCueTimer_)
        exitCueTimer_->stop();
}

void RestClock::Cancel()
{
    WithdrawHanded();
    if (restTimer_)
        restTimer_->stop();
    if (exitCueTimer_)
        exitCueTimer_->stop();
    resting_ = false;
    exitCuePending_ = false;
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;
}

void RestClock::Freeze()
{
    WithdrawHanded();
    if (restTimer_)
        restTimer_->stop();
    // The exit cue waits for the resume too.
    if (exitCueTimer_)
        exitCueTimer_->stop();
    if (!resting_)
        return;
    const std::int64_t now = clock_source::Now();
    // The times left are clamped at 0, so a moment already missed fires at once after the resume;
    // -1 for the cue records that none was due.
    frozenRestLeft_ = std::max<std::int64_t>(0, endsAt_ - now);
    frozenExitCueLeft_ = exitCuePending_ ? std::max<std::int64_t>(0, exitCueAt_ - now) : -1;
}

void RestClock::Resume()
{
    if (!resting_)
        return;
    const std::int64_t now = clock_source::Now();
    // Both moments are rebased on now, so the length of the pause is added to each.
    endsAt_ = now + std::max<std::int64_t>(0, frozenRestLeft_);
    exitCuePending_ = frozenExitCueLeft_ >= 0;
    if (exitCuePending_)
        exitCueAt_ = now + frozenExitCueLeft_;
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;
    Arm();
}
