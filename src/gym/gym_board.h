#pragma once
// What the gym display shows, decided from the run's own state: the level
// and the shuttle being run, how much of the lap is left before the next
// beep, the time run and the distance, the run's state ("Get ready",
// "PAUSED", "REST 0:07", "STOP!") and one tile per player taking part,
// running or out with the result recorded. The display keeps no clock of its
// own: each frame it is handed what the main window's run holds now.

#include "run/lap_step.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlayerRoster;
struct RunState;

// One player on the display.
struct GymTile {
    std::string Name;
    bool Out = false;   // a result is recorded
    std::string Result; // "9:4  1520 m" once out
    std::string Number; // the shirt number, as the coach types it
    bool operator==(const GymTile&) const = default;
};

// The run as the display reads it at one moment.
struct GymInput {
    bool Running = false;
    bool Paused = false;
    bool Resting = false;
    std::int32_t Stage = 1;
    float LapInStage = 0.0f;
    float TotalLaps = 0.0f;
    float LapDistance = 20.0f;
    double SecondsRun = 0.0;     // the lap times of the laps completed
    double LapSeconds = 0.0;     // the lap time of the lap being run
    double SecondsIntoLap = 0.0; // since that lap began
    double RestSecondsLeft = 0.0;
    float Speed = 0.0f;            // km/h of the level being run
    LapEnd NextBeep = LapEnd::Lap; // what the beep ending this lap begins
    int CountIn = 0;               // the count-in's figure before a run (3, 2, 1); 0 outside it
    std::vector<GymTile> Players;
    std::string Group; // the team's file: another one after a run is a new group
};

// What the display shows.
struct GymFrame {
    std::string Level;
    std::string Shuttle;
    std::string State;        // empty while the runners are lapping
    std::string Countdown;    // the figures of State drawn as large as the digits (a rest's "0:07")
    std::string TimeRun;      // "m:ss"
    std::string Distance;     // "680 m"
    std::string Speed;        // "10.5 km/h" while lapping
    std::string NextBeep;     // "beep in 4 s" while lapping
    std::string StillRunning; // "18 of 30 still running" in a run
    double LapLeft = 0.0;     // 1 just after a beep, 0 at the next beep
    std::vector<GymTile> Players;
    bool operator==(const GymFrame&) const = default;
};

// The tiles of a roster: the players taking part, in slot order.
std::vector<GymTile> GymTiles(const PlayerRoster& roster);
// The name a tile shows: the shirt number first, "7 ANN", as the coach types it.
std::string TileCaption(const GymTile& tile);
// "m:ss" of whole seconds (rounded down); a negative value is 0:00.
std::string ClockText(double seconds);

// The warning in those seconds: "LEVEL UP", "REST NEXT" or "LAST LAP" for
// what the beep ending the level begins; nothing within a level.
std::string LevelWarning(LapEnd end);
// "10.5 km/h"; nothing for a speed that is not positive.
std::string SpeedText(float kmh);
// "18 of 30 still running" of the tiles (nothing without players).
std::string StillRunningText(const std::vector<GymTile>& players);

// The banner the main window shows over its track: "PAUSED" while paused,
// "REST 0:07" counting down a rest, nothing otherwise.
std::string RunBanner(const GymInput& run);

class GymBoard {
public:
    // The frame for the run as it is now. Once a run has ended (by itself or
    // by a Stop), the level, shuttle, time and distance it ended on stay
    // shown under "STOP!" until the next run starts, or until another group
    // is loaded; before any run of the group the display says "Get ready",
    // and in the count-in before a run its figure.
    GymFrame Update(const GymInput& run);

private:
    bool seenRun_ = false;
    std::string runGroup_; // the group of the run last seen
    GymFrame lastRunning_;
    float lastLaps_ = 0.0f;
    float lastLapInStage_ = 0.0f;
};
