#pragma once
// The moments of a run as the main window showed them: the Start, every
// beep with the stage, lap, laps and VO2 max it put on the screen, and the
// end. A spotter's tap is recorded with what a click at the tap's moment
// would have recorded, however late the tap arrives.

#include "run/run_course.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spotters {

class RunTimeline {
public:
    // A run started at ticks, showing point; teamFile is the team it records
    // into. Every run gets the next number.
    void Started(std::int64_t ticks, const CoursePoint& point, const std::string& teamFile);
    // A beep at ticks put point on the screen.
    void Beeped(std::int64_t ticks, const CoursePoint& point);
    // The run ended (Stop, or by itself) at ticks.
    void Ended(std::int64_t ticks);
    // The team was loaded again: no tap belongs to the last run any more.
    void TeamChanged();

    int RunNumber() const { return run_; }
    bool Running() const { return run_ > 0 && !ended_; }
    const std::string& TeamFile() const { return teamFile_; }
    // The team of the last run is still loaded as it was.
    bool TeamKept() const { return run_ > 0 && !teamChanged_; }

    enum class Where { NoRun, BeforeRun, InRun, AfterEnd };
    struct Found {
        Where At = Where::NoRun;
        CoursePoint Point;
    };
    // What the screen showed at ticks.
    Found At(std::int64_t ticks) const;

private:
    struct Moment {
        std::int64_t Ticks = 0;
        CoursePoint Point;
    };
    int run_ = 0;
    bool ended_ = false;
    bool teamChanged_ = false;
    std::int64_t endTicks_ = 0;
    std::string teamFile_;
    std::vector<Moment> moments_;
};

// The spotters' clock: whole milliseconds since the spotters were turned
// on, read from the performance counter that times the run.
struct ComputerClock {
    std::int64_t OriginTicks = 0;
    std::int64_t TicksPerSecond = 1000;
    std::int64_t Ms(std::int64_t ticks) const;
    std::int64_t Ticks(std::int64_t ms) const;
};

// A phone's offset to the computer's clock from timed pings, as NTP takes
// it: each ping gives offset = computer - (sent + received) / 2 with an
// error of half its round trip; the ping with the shortest round trip wins.
class ClockOffset {
public:
    void Pinged(double sentMs, double computerMs, double receivedMs);
    bool Known() const { return known_; }
    double OffsetMs() const { return offset_; }
    double RoundTripMs() const { return roundTrip_; }

private:
    bool known_ = false;
    double offset_ = 0.0;
    double roundTrip_ = 0.0;
};

} // namespace spotters
