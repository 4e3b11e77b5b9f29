#pragma once
// Drives the two timers of a rest: the rest timer, whose tick ends the rest,
// and the exit-cue timer, whose tick gives the voice cue 2.5 s before that
// end. Both deadlines are kept as counter values, so a pause freezes what is
// left of the rest and of its cue, and the resume goes on with exactly that.
// A rest of 2 s or less has no time for its exit cue.

#include <cstdint>

class QTimer;

// Counter ticks to whole milliseconds for a timer: the nearest integer,
// halves to even; 0 for no time left, at most the largest int.
int TicksToTimerMs(std::int64_t ticks);

class RestClock {
public:
    // Seconds before the end of a rest that the exit cue is given.
    static constexpr double ExitCueLead = 2.5;

    // Takes over the two timers (single shot, precise); the caller keeps
    // them. Attaching the same timers again changes nothing.
    void Attach(QTimer* restTimer, QTimer* exitCueTimer);

    // A rest of the given seconds (1 and more) begins now.
    void Begin(std::int32_t seconds);
    // The rest timer's tick: the rest is over.
    void Ended();
    // The exit-cue timer's tick: the cue is given.
    void ExitCueGiven();
    // The run stops or ends: both timers stop and nothing is left of a rest.
    void Cancel();

    // A pause: both timers stop; a rest in progress keeps what is left of it
    // and of its exit cue.
    void Freeze();
    // The resume: a frozen rest goes on from now with the time it had left,
    // and its exit cue if that was still due.
    void Resume();

    bool Resting() const { return resting_; }
    bool ExitCuePending() const { return exitCuePending_; }
    // Counter values of the rest's end and of its exit cue.
    std::int64_t EndTicks() const { return endsAt_; }
    std::int64_t ExitCueTicks() const { return exitCueAt_; }

private:
    QTimer* restTimer_ = nullptr;
    QTimer* exitCueTimer_ = nullptr;
    bool resting_ = false;
    bool exitCuePending_ = false;
    std::int64_t endsAt_ = 0;
    std::int64_t exitCueAt_ = 0;
    std::int64_t frozenRestLeft_ = -1;     // counter ticks left of a paused rest; -1: none
    std::int64_t frozenExitCueLeft_ = -1;  // the same for its exit cue
};
