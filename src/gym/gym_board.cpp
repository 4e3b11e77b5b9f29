/*
 * Turns the run's state, read at one moment, into the texts and bar share the gym display draws,
 * and turns a roster into player tiles. GymBoard::Update is called once per frame with a fresh
 * GymInput. While the run goes, it builds the frame from that input alone and saves it with the
 * lap counters. Once the run stops, it shows that saved frame under "STOP!". Whether a run of the
 * current group has been seen decides between "Get ready" and the stopped frame.
 */
#include "gym/gym_board.h"

#include "definitions/line_fields.h"
#include "platform/number_text.h"
#include "teams/player_roster.h"
#include "teams/recorded_results.h"

#include <algorithm>
#include <cmath>

namespace {

std::string WholeText(double value)
{
    // The value is rounded by numtext::RoundHalfEven before it is printed, so a level or a
    // distance shows as a whole number.
    return std::to_string(numtext::RoundHalfEven(value));
}

std::string DistanceText(float laps, float lapDistance)
{
    // Multiplied in double so a float lap count times the lap length keeps its digits: 34 laps of
    // 20 m give "680 m".
    return WholeText(double(laps) * double(lapDistance)) + " m";
}

} // namespace

std::string ClockText(double seconds)
{
    // A NaN, infinite or negative value counts as 0, and any fraction is dropped: 125.9 s gives
    // 125, shown as "2:05".
    const auto whole = std::int64_t(std::floor(std::max(0.0, std::isfinite(seconds) ? seconds : 0.0)));
    const std::int64_t s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::vector<GymTile> GymTiles(const PlayerRoster& roster)
{
    std::vector<GymTile> tiles;
    // The count is clamped into 0..RosterSize so the loop never reads past the slots.
    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    for (int k = 0; k < count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k)];
        // Only slots taking part and with a name become tiles; skipped slots leave no gap in the
        // slot order.
        if (!slot.TakingPart || slot.Name.empty())
            continue;
        GymTile tile{slot.Name, !slot.Score.empty(), {}, TrimSpaces(slot.Number)};
        // A recorded score makes the tile out; its result is the score, then two spaces and the
        // distance in metres when one is recorded.
        if (tile.Out)
            tile.Result = slot.Score + (slot.Distance.empty() ? "" : "  " + slot.Distance + " m");
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

std::string TileCaption(const GymTile& tile)
{
    return tile.Number.empty() ? tile.Name : tile.Number + " " + tile.Name;
}

std::string LevelWarning(LapEnd end)
{
    switch (end) {
    case LapEnd::Level:
        return "LEVEL UP";
    case LapEnd::Rest:
        return "REST NEXT";
    case LapEnd::End:
        return "LAST LAP";
    case LapEnd::Lap:
        break;
    }
    return {};
}

std::string SpeedText(float kmh)
{
    // Written so that a NaN speed, which fails kmh > 0, and an infinite one both give no text.
    if (!(kmh > 0.0f) || !std::isfinite(kmh))
        return {};
    return numtext::Fixed(double(kmh), 1) + " km/h";
}

std::string StillRunningText(const std::vector<GymTile>& players)
{
    if (players.empty())
        return {};
    const auto running = std::count_if(players.begin(), players.end(), [](const GymTile& t) { return !t.Out; });
    return std::to_string(running) + " of " + std::to_string(players.size()) + " still running";
}

std::string RunBanner(const GymInput& run)
{
    if (!run.Running)
        return {};
    if (run.Paused)
        return "PAUSED";
    if (run.Resting)
        return "REST " + ClockText(std::ceil(std::max(0.0, run.RestSecondsLeft) - 1e-9));
    return {};
}

GymFrame GymBoard::Update(const GymInput& run)
{
    GymFrame frame;
    frame.Players = run.Players;
    if (!run.Running) {
        // The next group waits for its own run, not under the last one's end.
        if (seenRun_ && run.Group != runGroup_)
            seenRun_ = false;
        // Before any run of this group, or during a count-in, the frame is the start picture: the
        // stage, shuttle 0, 0:00, 0 m and a full bar; a count-in figure replaces "Get ready" as
        // both state and countdown.
        if (!seenRun_ || run.CountIn > 0) {
            frame.Level = WholeText(run.Stage);
            frame.Shuttle = "0";
            frame.State = "Get ready";
            frame.TimeRun = ClockText(0.0);
            frame.Distance = DistanceText(0.0f, run.LapDistance);
            frame.LapLeft = 1.0;
            if (run.CountIn > 0)
                frame.State = frame.Countdown = std::to_string(run.CountIn);
            return frame;
        }
        // The level and shuttle the run ended on. A run that ended by itself
        // keeps its counters, with the last lap counted (in the stage it was
        // run in, as its finishers' results count it); a Stop has reset them.
        frame = lastRunning_;
        // The stopped frame copies the last running frame but takes its players from now, so
        // results recorded after the end still show.
        frame.Players = run.Players;
        frame.State = "STOP!";
        frame.Countdown.clear();
        frame.Speed.clear();
        frame.NextBeep.clear();
        frame.StillRunning.clear();
        frame.LapLeft = 0.0;
        // The end counters replace the saved ones only when the lap count has not fallen below the
        // last one seen and is above 0; otherwise the saved time, distance and shuttle stay.
        // Example: last seen at LapInStage 6 and 40 laps, ended at 41 laps, the shuttle comes from
        // ShuttleCount(7).
        if (run.TotalLaps >= lastLaps_ && run.TotalLaps > 0.0f) {
            frame.TimeRun = ClockText(run.SecondsRun);
            frame.Distance = DistanceText(run.TotalLaps, run.LapDistance);
            frame.Shuttle = std::to_string(ShuttleCount(lastLapInStage_ + (run.TotalLaps - lastLaps_)));
        }
        return frame;
    }

    // Marks the group's run as seen, so that a later stop shows "STOP!" rather than "Get ready".
    seenRun_ = true;
    runGroup_ = run.Group;
    frame.Level = WholeText(run.Stage);
    // The shuttles completed, as a result recorded now would count them.
    frame.Shuttle = std::to_string(ShuttleCount(run.LapInStage));
    frame.Distance = DistanceText(run.TotalLaps, run.LapDistance);
    // A zero lap time counts as not lapping, which keeps the division below from dividing by zero.
    const bool lapping = !run.Paused && !run.Resting && run.LapSeconds > 0.0;
    // A paused lap is run again from its start; a rest runs no lap.
    const double into = lapping ? std::clamp(run.SecondsIntoLap, 0.0, run.LapSeconds) : 0.0;
    // Completed laps plus the part of this lap: 120 s done and 2.5 s into the lap shows "2:02".
    frame.TimeRun = ClockText(run.SecondsRun + into);
    // A 4 s lap that is 1 s in leaves 0.75 of the bar.
    frame.LapLeft = lapping ? 1.0 - into / run.LapSeconds : 1.0;
    frame.State = RunBanner(run);
    frame.StillRunning = StillRunningText(run.Players);
    if (run.Resting && !run.Paused)
        frame.Countdown = frame.State.substr(frame.State.find(' ') + 1);
    if (lapping) {
        const double left = run.LapSeconds - into;
        frame.Speed = SpeedText(run.Speed);
        // Whole seconds rounded up: 3.4 s left shows "beep in 4 s".
        frame.NextBeep = "beep in " + std::to_string(std::int64_t(std::ceil(left - 1e-9))) + " s";
        // Within LevelWarningSeconds of the beep, the state shows the warning for what that beep
        // begins; for an ordinary lap the warning is empty.
        if (left <= LevelWarningSeconds)
            frame.State = LevelWarning(run.NextBeep);
    }
    // Saved for the stopped frame, together with the counters its end shuttle is reckoned from.
    lastRunning_ = frame;
    lastLaps_ = run.TotalLaps;
    lastLapInStage_ = run.LapInStage;
    return frame;
}
