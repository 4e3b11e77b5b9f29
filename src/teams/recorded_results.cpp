/*
 * Turns a run's counters into result text and moves results on and off roster slots; PutResult and
 * ClearResult both mark the slot unsaved, so AnyUnsavedResult and RosterInJournal pick up the
 * change. ResultAt is the one place the text is made. PutResult, ClearResult and ResultOf work on
 * the slot's four result fields, the same four that RecordingUndo keeps as each step's Before so
 * recordings can be taken back newest first. The roster scans clamp PlayersCount to 0..RosterSize,
 * pass over slots with an empty name, and report slots 1-based.
 */
#include "teams/recorded_results.h"

#include "definitions/line_fields.h"
#include "definitions/vo2max.h"
#include "platform/number_text.h"
#include "teams/players_file.h"

#include <algorithm>
#include <cmath>

int ShuttleCount(float lapInStage)
{
    // Rounded rather than cut, so a lap counter of 3.9999 gives 4 shuttles, not the 3 a plain cast
    // would give.
    return int(numtext::RoundHalfEven(lapInStage));
}

RecordedResult ResultAt(std::int32_t stage, float lapInStage, float totalLaps, float vo2Max, float lapDistance,
                        const std::string& testTag)
{
    RecordedResult r;
    // Stage 9 with lapInStage 4.2 gives "9:4".
    r.Score = IntToText(stage) + ":" + IntToText(ShuttleCount(lapInStage));
    // Multiplied in double and rounded to whole metres, so 37 laps of 20 m give "740".
    r.Distance = IntToText(numtext::RoundHalfEven(double(totalLaps) * double(lapDistance)));
    // The point whatever the locale: the players file, the journal and the CSV
    // read the same on every system (and older readers take only the stage
    // and lap from a result). Before the first beep there is no estimate: the
    // result says so, as the track does, rather than claim 0.00.
    r.Vo2 = vo2Max > 0.0f && std::isfinite(vo2Max) ? Vo2MaxFixed(vo2Max, '.') : NoVo2Estimate;
    r.TestTag = testTag;
    return r;
}

void PutResult(RosterSlot& slot, const RecordedResult& result)
{
    slot.Score = result.Score;
    slot.Distance = result.Distance;
    slot.Vo2 = result.Vo2;
    slot.TestTag = result.TestTag;
    slot.Caption = slot.Name + " " + slot.Score;
    // Clearing Saved makes AnyUnsavedResult and RosterInJournal treat the new result as still to
    // be saved.
    slot.Saved = false;
}

void ClearResult(RosterSlot& slot)
{
    slot.Score.clear();
    slot.Distance.clear();
    slot.Vo2.clear();
    slot.TestTag.clear();
    slot.Caption = slot.Name;
    // A cleared result is also an unsaved change: RosterInJournal lists the slot under Cleared
    // until it is saved.
    slot.Saved = false;
}

std::optional<RecordedResult> ResultOf(const RosterSlot& slot)
{
    if (!HasRecordedResult(slot))
        return std::nullopt;
    // Copies the four result fields, the form RecordingUndo keeps as a step's Before.
    return RecordedResult{slot.Score, slot.Distance, slot.Vo2, slot.TestTag};
}

bool AnyUnsavedResult(const PlayerRoster& roster)
{
    // Clamped so a PlayersCount out of range never reads past Slots; a slot with an empty name
    // never counts as unsaved.
    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    for (int k = 0; k < count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k)];
        if (!slot.Name.empty() && HasRecordedResult(slot) && !slot.Saved)
            return true;
    }
    return false;
}

std::vector<int> PlayersStillRunning(const PlayerRoster& roster)
{
    std::vector<int> running;
    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    for (int k = 1; k <= count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        if (!slot.Name.empty() && slot.TakingPart && !HasRecordedResult(slot))
            running.push_back(k);
    }
    return running;
}

JournalResult JournalResultOf(const PlayerRoster& roster, int k, const std::string& date)
{
    // Expects k from 1 to RosterSize and reads Slots[k - 1] as it is.
    const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
    return {roster.FileName, roster.TeamName, k, slot.Name, date, slot.Score, slot.Distance, slot.Vo2, slot.TestTag};
}

JournalCatchUp RosterInJournal(const PlayerRoster& roster, const std::string& date)
{
    JournalCatchUp state;
    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    for (int k = 1; k <= count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        // Saved and empty slots need no catch-up; every other slot goes to Results when it holds a
        // result, else to Cleared with no results after.
        if (slot.Name.empty() || slot.Saved)
            continue;
        if (HasRecordedResult(slot))
            state.Results.push_back(JournalResultOf(roster, k, date));
        else
            state.Cleared.push_back({k, slot.Name, {}});
    }
    return state;
}

std::string StillRunningQuestion(const PlayerRoster& roster, const std::vector<int>& runners, const std::string& score,
                                 std::size_t namesShown)
{
    const std::size_t count = runners.size();
    std::string text =
        count == 1 ? "1 player was still running:" : IntToText(std::int64_t(count)) + " players were still running:";
    // A last name is shown rather than "and 1 more".
    const std::size_t shown = count <= namesShown + 1 ? count : namesShown;
    // With namesShown 3, four runners show all four names, while five show three names and "and 2
    // more".
    for (std::size_t i = 0; i < shown; ++i)
        text += "\n" + roster.Slots[std::size_t(runners[i] - 1)].Name;
    if (shown < count)
        text += "\nand " + IntToText(std::int64_t(count - shown)) + " more";
    text += count == 1 ? "\nRecord the player with " + score + "?" : "\nRecord them with " + score + "?";
    return text;
}

void RecordingUndo::Recorded(int slot, const std::string& player, const std::optional<RecordedResult>& before)
{
    // Steps pile up in order, and TakeLast pops the newest.
    steps_.push_back({slot, player, before});
}

std::optional<RecordingUndo::Step> RecordingUndo::TakeLast()
{
    if (steps_.empty())
        return std::nullopt;
    Step last = steps_.back();
    steps_.pop_back();
    return last;
}
