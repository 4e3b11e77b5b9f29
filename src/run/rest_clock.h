#pragma once
// Drives the two timers of a rest: the rest timer, whose tick ends the rest,
// and the exit-cue timer, whose tick gives the voice cue 2.5 s before that
// end. Both deadlines are kept as counter values, so a pause freezes what is
// left of the rest and of its cue, and the resume goes on with exactly that.
// A rest of 2 s or less has no time for its exit cue.
//
// The rest is timed from the ideal moment of the beep that began it, and the
// sounds of its exit cue and of its end are handed to the output a little
// ahead of their moments, like the beeps, so they start exactly then.

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// What the rest clock tells the sound about the moments it keeps.
struct RestHandAhead {
    double LeadSeconds = 0.25;                 // how long before its moment a sound is handed in
    std::function<void(std::int64_t)> ExitCue; // the exit cue is due at this counter reading
    std::function<void(std::int64_t)> End;     // the rest ends at this counter reading
    std::function<void()> Withdraw;            // what was handed in will not come at its moment
};

// Counter ticks to whole milliseconds for a timer: the nearest integer,
// halves to even; 0 for no time left, at most the largest int.
int TicksToTimerMs(std::int64_t ticks);

class RestClock {
public:
    RestClock();
    ~RestClock();
    RestClock(const RestClock&) = delete;
    RestClock& operator=(const RestClock&) = delete;

    // Seconds before the end of a rest that the exit cue is given.
    static constexpr double ExitCueLead = 2.5;

    // Takes over the two timers (single shot, precise); the caller keeps
    // them. Attaching the same timers again changes nothing.
    void Attach(QTimer* restTimer, QTimer* exitCueTimer);

    // Tells hands of the moments from now on (see RestHandAhead).
    void SetHandAhead(RestHandAhead hands);
    // A lead before a moment has come: hands in what is due. Run by the
    // clock's own timer; tests call it.
    void HandAheadDue();
    // The handlers run this many counter ticks after their moments, when
    // their sounds are heard.
    void SetDisplayDelay(std::int64_t ticks);

    // A rest of the given seconds (1 and more) begins now, or at the counter
    // reading from (the moment of the beep that began it).
    void Begin(std::int32_t seconds);
    void Begin(std::int32_t seconds, std::int64_t from);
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
    void Arm();
    void WithdrawHanded();

    std::unique_ptr<QTimer> aheadTimer_;
    RestHandAhead hands_;
    bool endHanded_ = false;
    bool exitCueHanded_ = false;
    std::int64_t delay_ = 0;
    QTimer* restTimer_ = nullptr;
    QTimer* exitCueTimer_ = nullptr;
    bool resting_ = false;
    bool exitCuePending_ = false;
    std::int64_t endsAt_ = 0;
    std::int64_t exitCueAt_ = 0;
    std::int64_t frozenRestLeft_ = -1;    // counter ticks left of a paused rest; -1: none
    std::int64_t frozenExitCueLeft_ = -1; // the same for its exit cue
};
