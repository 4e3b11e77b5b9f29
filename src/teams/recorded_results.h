#pragma once
// What a recording puts on a player's slot, whichever way it comes: a click,
// a shirt number typed, a player still running at the end of the run, or
// the coach's correction. One function makes the result from the run's
// counters, so every way records the same text for the same moment.

#include "teams/player_roster.h"
#include "teams/recording_journal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The VO2 max of a result recorded before there is an estimate.
inline const std::string NoVo2Estimate = "N/A";

struct RecordedResult {
    std::string Score;    // stage ":" lap within stage, e.g. 9:4
    std::string Distance; // whole metres
    std::string Vo2;      // two decimals with a point; NoVo2Estimate
                          // before the first beep
    std::string TestTag;  // the run's script
};

// The shuttle count of a run at lapInStage: the shuttles completed in the
// stage, the number the runners see on the gym display, the coach on the
// track and a recorded result after its colon.
int ShuttleCount(float lapInStage);

// The result of a player who drops out with the run at stage and
// lapInStage after totalLaps laps, with the VO2 max estimate vo2Max.
RecordedResult ResultAt(std::int32_t stage, float lapInStage, float totalLaps, float vo2Max, float lapDistance,
                        const std::string& testTag);

// Puts the result on the slot: Score, Distance, Vo2, TestTag and the caption
// Name + " " + Score; the result is not yet saved.
void PutResult(RosterSlot& slot, const RecordedResult& result);
// The slot holds no result of this run any more.
void ClearResult(RosterSlot& slot);
// The slot's result, or nothing when none is recorded.
std::optional<RecordedResult> ResultOf(const RosterSlot& slot);

// True while some recorded result is not yet saved.
bool AnyUnsavedResult(const PlayerRoster& roster);

// The slots (1-based) of the players taking part who have no result yet.
std::vector<int> PlayersStillRunning(const PlayerRoster& roster);

// The journal record of slot k's result (1-based), recorded on date.
JournalResult JournalResultOf(const PlayerRoster& roster, int k, const std::string& date);

// The journal as the buttons show the roster: the unsaved result of every
// player that has one, and no result for every other player whose result
// is not saved. Written in one append after appends were lost, so that a
// click lost to a full disk is journalled once space returns.
struct JournalCatchUp {
    std::vector<JournalResult> Results;
    std::vector<JournalPlayer> Cleared;
};
JournalCatchUp RosterInJournal(const PlayerRoster& roster, const std::string& date);

// The question after a Stop with the players of the slots runners still running: their
// names one to a line, at most namesShown of them and "and N more" for the
// rest, then whether they get score.
std::string StillRunningQuestion(const PlayerRoster& roster, const std::vector<int>& runners, const std::string& score,
                                 std::size_t namesShown);

// The recordings of a run, last first, so that they can be undone one by one.
class RecordingUndo {
public:
    struct Step {
        int Slot = 0; // 1-based
        std::string Player;
        std::optional<RecordedResult> Before; // the slot's result before it
    };
    void Recorded(int slot, const std::string& player, const std::optional<RecordedResult>& before);
    // The last recording not yet undone; nothing when there is none.
    std::optional<Step> TakeLast();
    void Clear() { steps_.clear(); }
    bool Empty() const { return steps_.empty(); }

private:
    std::vector<Step> steps_;
};
