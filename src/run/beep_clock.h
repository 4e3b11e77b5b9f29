#pragma once
// Drives the beep timer on an absolute schedule. The timer behaves as a
// periodic timer whose interval is the lap time in whole milliseconds, but
// each beep is aimed at its ideal moment: the moment the period started plus
// the exact lap times since, so neither the timer's millisecond steps nor the
// time a handler takes ever add up over a run.
//
// "This moment", from which a changed interval restarts the period, is the
// ideal moment of the beep being handled, or the moment the timer was
// enabled when no beep has come since.
//
// After a stall of the program longer than a lap the period keeps its
// moments: the beeps that fell in the stall follow at once, one handler each
// (their sounds, too late to be heard as theirs, are dropped by the output),
// and every later beep comes on the schedule of the period's start. Only a
// stall longer than MaxCatchUpSeconds (the machine slept) starts a new
// period from now.

#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// What the clock tells the sound about the beeps it aims, so each beep's
// sound can be handed in ahead of its moment and start exactly then.
struct BeepHandAhead {
    double LeadSeconds = 0.25;                  // how long before its moment a beep is handed in
    std::function<void(std::int64_t)> Anchor;   // a period of beeps starts at this counter reading
    std::function<void(std::int64_t)> Continue; // a period starts here on the timeline of the last (a rest's end)
    std::function<void(std::int64_t)> Hand;     // the next beep is due at this counter reading
    std::function<void()> Withdraw;             // what was handed in will not come at its moment
};

class BeepClock {
public:
    static constexpr double MaxCatchUpSeconds = 10.0;

    BeepClock();
    ~BeepClock();
    BeepClock(const BeepClock&) = delete;
    BeepClock& operator=(const BeepClock&) = delete;

    // Takes over the timer (single shot, precise); the caller keeps it.
    void Attach(QTimer* timer);
    // Tells hands of the beeps from now on (see BeepHandAhead).
    void SetHandAhead(BeepHandAhead hands);
    // The lead before the next beep has come: hands it in. Run by the clock's
    // own timer; tests call it.
    void HandAheadDue();

    // The lap interval in milliseconds: the nearest integer to 1000 x the lap
    // time, halves to even.
    int Interval() const { return interval_; }
    // Sets the lap time (seconds, finite and positive). While enabled, an
    // interval that differs from the current one restarts the period from
    // this moment; an equal one leaves the running period alone.
    void SetLapTime(float lapTime);

    // Starts the period now; nothing when already enabled.
    void Enable();
    // Starts a new period at an earlier counter reading (the click that
    // started the run, before the work that followed it); nothing when
    // already enabled.
    void EnableFrom(std::int64_t ticks);
    // Starts the period at the counter reading of a moment that was
    // scheduled (a rest's end): the beeps go on from there, not from when
    // this is called.
    void EnableAt(std::int64_t ticks);
    // The beep's handler runs this many counter ticks after the beep's
    // moment, when its sound is heard: the screen then shows it in step.
    void SetDisplayDelay(std::int64_t ticks);
    void Disable();
    bool Enabled() const;

    // Called first by every beep: this beep's ideal moment becomes "this
    // moment" and the next beep is aimed one lap later.
    void Tick();

    // Counter value of the ideal moment of the last beep (or of the enable).
    std::int64_t ReferenceTicks() const { return reference_; }
    // Counter value the next beep is aimed at.
    std::int64_t NextTicks() const { return next_; }

private:
    enum class Period { New, Continued, Same };
    void Restart(std::int64_t from, Period period);
    void Arm();
    void WithdrawHanded();

    QTimer* timer_ = nullptr;
    std::unique_ptr<QTimer> aheadTimer_;
    BeepHandAhead hands_;
    bool handed_ = false; // the beep at next_ was handed in
    bool enabled_ = false;
    int interval_ = 1000;
    double lapSeconds_ = 1.0;
    std::int64_t anchor_ = 0; // counter value where the period started
    double elapsed_ = 0.0;    // exact seconds from the anchor to the reference
    std::int64_t reference_ = 0;
    std::int64_t next_ = 0;
    std::int64_t delay_ = 0;
};
