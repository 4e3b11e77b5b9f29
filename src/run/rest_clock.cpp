#include "run/rest_clock.h"

#include "platform/clock.h"
#include "platform/number_text.h"

#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

int ClampedMs(std::int64_t ms) { return int(std::clamp<std::int64_t>(ms, 0, INT_MAX)); }

}  // namespace

int TicksToTimerMs(std::int64_t ticks)
{
    if (ticks <= 0)
        return 0;
    return ClampedMs(numtext::RoundHalfEven(double(ticks) * 1000.0 / double(clock_source::TicksPerSecond())));
}

void RestClock::Attach(QTimer* restTimer, QTimer* exitCueTimer)
{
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

void RestClock::Begin(std::int32_t seconds)
{
    const std::int64_t restMs = std::int64_t(seconds) * 1000;
    const std::int64_t cueMs = restMs - std::int64_t(ExitCueLead * 1000);
    endsAt_ = clock_source::Now() + std::int64_t(seconds) * clock_source::TicksPerSecond();
    resting_ = true;
    if (restTimer_)
        restTimer_->start(ClampedMs(restMs));
    exitCuePending_ = cueMs > 0;
    if (exitCuePending_) {
        exitCueAt_ = endsAt_ - std::int64_t(ExitCueLead * double(clock_source::TicksPerSecond()));
        if (exitCueTimer_)
            exitCueTimer_->start(ClampedMs(cueMs));
    }
}

void RestClock::Ended()
{
    if (restTimer_)
        restTimer_->stop();
    resting_ = false;
}

void RestClock::ExitCueGiven()
{
    exitCuePending_ = false;
    if (exitCueTimer_)
        exitCueTimer_->stop();
}

void RestClock::Cancel()
{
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
    if (restTimer_)
        restTimer_->stop();
    // The exit cue waits for the resume too.
    if (exitCueTimer_)
        exitCueTimer_->stop();
    if (!resting_)
        return;
    const std::int64_t now = clock_source::Now();
    frozenRestLeft_ = std::max<std::int64_t>(0, endsAt_ - now);
    frozenExitCueLeft_ = exitCuePending_ ? std::max<std::int64_t>(0, exitCueAt_ - now) : -1;
}

void RestClock::Resume()
{
    if (!resting_)
        return;
    const std::int64_t now = clock_source::Now();
    const std::int64_t left = std::max<std::int64_t>(0, frozenRestLeft_);
    endsAt_ = now + left;
    if (restTimer_)
        restTimer_->start(TicksToTimerMs(left));
    if (frozenExitCueLeft_ >= 0) {
        exitCueAt_ = now + frozenExitCueLeft_;
        exitCuePending_ = true;
        if (exitCueTimer_)
            exitCueTimer_->start(TicksToTimerMs(frozenExitCueLeft_));
    }
    frozenRestLeft_ = -1;
    frozenExitCueLeft_ = -1;
}
