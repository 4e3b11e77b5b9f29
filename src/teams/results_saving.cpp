/*
 * Writes a roster's recorded results into its team's players file, and at start-up writes the
 * results a journal kept unsaved. SaveRecordedResults reads the file, or builds it from the
 * roster's loaded lines (or the roster alone) when it is missing. It appends the results, finds
 * the player lines that changed, and passes the content's fingerprint and the players through
 * journalling.Saving. It then replaces the file, confirms with Replaced, and only then marks the
 * slots saved, so a throw on the way leaves the roster as it was. SaveJournalResults loads the
 * roster from the team file and places each journalled result in its player's slot. Results a
 * cut-short save already left on their lines are marked Saved, and the rest go through
 * SaveRecordedResults.
 */
#include "teams/results_saving.h"

#include "platform/clock.h"
#include "platform/file_check.h"
#include "platform/locale_facts.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "teams/players_file.h"
#include "teams/players_file_text.h"
#include "teams/players_rewrite.h"
#include "teams/recording_journal.h"

#include <algorithm>
#include <array>
#include <map>

// A roster with no run date takes today's short date.
std::string ResultDate(const PlayerRoster& roster)
{
    return roster.RunDate.empty() ? environment::FormatShortDate(clock_source::Today()) : roster.RunDate;
}

// Only the names are carried over; every other field of a row keeps its default.
std::vector<std::string> RosterFileLines(const PlayerRoster& roster)
{
    PlayerRows rows;
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k].Name = roster.Slots[k].Name;
    return NewTeamLines(roster.TeamName, rows);
}

namespace {

// The player lines a save changed: the player's name and the saved results
// of his new line.
std::multimap<std::string, std::string> ChangedResults(const std::vector<std::string>& before,
                                                       const std::vector<std::string>& after)
{
    // Lines are compared by position, so a line counts as changed when it differs from the line at
    // the same index or lies past the end of before. A multimap keeps every changed line of a
    // name, since two players may share one.
    std::multimap<std::string, std::string> changed;
    LineFields fields;
    const char separator = environment::Locale().DateSeparator;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < before.size() && before[i] == after[i])
            continue;
        if (ClassifyPlayersLine(fields, after[i]) == PlayersLineKind::Player)
            changed.insert({fields[0], SavedResultsTail(after[i], separator)});
    }
    return changed;
}

} // namespace

ResultsSaveOutcome SaveRecordedResults(const QString& path, PlayerRoster& roster, const std::string& date,
                                       const SaveJournalling& journalling)
{
    ResultsSaveOutcome outcome;
    std::vector<std::string> lines;
    if (filecheck::Exists(path)) {
        lines = ReadPlayersFileLines(path);
    } else {
        outcome.NewFile = true;
        lines = roster.LoadedLines.empty() ? RosterFileLines(roster) : roster.LoadedLines;
    }
    const ResultsAppended appended = AppendRecordedResults(lines, roster, date);
    outcome.Unmatched = appended.Unmatched;
    const std::multimap<std::string, std::string> changed = ChangedResults(lines, appended.Lines);
    std::vector<JournalPlayer> players;
    // The loop is bounded by both PlayersCount and RosterSize, so a count larger than the roster
    // never indexes past Slots.
    for (int k = 1; k <= roster.PlayersCount && k <= RosterSize; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        if (slot.Name.empty() || !HasRecordedResult(slot))
            continue;
        // A player with no line in the file gets no result from this save, so he is not named to
        // the journal.
        if (std::find(outcome.Unmatched.begin(), outcome.Unmatched.end(), k) != outcome.Unmatched.end())
            continue;
        // Every result the file holds once this save is done, saved now or
        // before: none of them is to be offered again.
        players.push_back({k, slot.Name, {}});
        // Players already saved stay in players with empty ResultsAfter, so the journal stops
        // offering them. They are left out of outcome.Saved.
        if (slot.Saved)
            continue;
        outcome.Saved.push_back(k);
        // The results this save leaves on the player's line, by which the
        // next start knows the save reached the file, whatever came after.
        const std::string text = SavedResultText(slot, date);
        // Of the changed lines bearing this name, ResultsAfter takes the one whose tail ends with
        // this slot's saved text, and the last such line if several do. When none does, it stays
        // empty.
        const auto ofPlayer = changed.equal_range(slot.Name);
        for (auto line = ofPlayer.first; line != ofPlayer.second; ++line) {
            if (line->second.size() >= text.size() &&
                line->second.compare(line->second.size() - text.size(), text.size(), text) == 0)
                players.back().ResultsAfter = line->second;
        }
    }

    const std::string content = PlayersFileContent(appended.Lines);
    const std::string hash = JournalContentHash(content);
    // The fingerprint is journalled before the file is replaced. A throw from Saving leaves the
    // file untouched, and a throw from SafeReplace leaves an unconfirmed SAVING.
    if (journalling.Saving)
        journalling.Saving(hash, players);
    textfile::SafeReplace(path, content);
    if (journalling.Replaced)
        journalling.Replaced(hash);

    // The slots are marked only once the replacement has returned.
    for (const int k : outcome.Saved) {
        RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        slot.Saved = true;
        slot.SavedInRun = SavedResultText(slot, date);
    }
    // After this save, the only results left unsaved are those of unmatched slots.
    roster.ScoresUnsaved = !outcome.Unmatched.empty();
    // The lines just written become the roster's loaded lines, which a later save of a missing
    // file and EndsWithResult read.
    roster.LoadedLines = appended.Lines;
    return outcome;
}

std::string NamedResults(const PlayerRoster& roster, const std::vector<int>& slotNumbers)
{
    std::string text;
    for (const int k : slotNumbers) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        // Each entry starts with "\r": slots {2, 5} give "\rAnn 9:4\rBo 8:1", the name and the
        // score of each.
        text += "\r" + slot.Name + " " + slot.Score;
    }
    return text;
}

namespace {

// True when the player line the roster reader gave slot k ends with the
// slot's result, saved under any date: the save these journals noted wrote
// the day it was made, which after midnight is not the day of the run.
bool EndsWithResult(const PlayerRoster& roster, int k)
{
    LineFields fields;
    int player = 0;
    // The text after the date: ", 9:4 680 32.00 ..."
    const std::string text = SavedResultText(roster.Slots[std::size_t(k - 1)], "").substr(3);
    // Player lines are counted in file order, so the k-th one is the line the roster reader gave
    // slot k.
    for (const std::string& line : roster.LoadedLines) {
        if (ClassifyPlayersLine(fields, line) != PlayersLineKind::Player || ++player != k)
            continue;
        if (line.size() < text.size() || line.compare(line.size() - text.size(), text.size(), text) != 0)
            return false;
        // The date is found by searching back from the tail for the last ",  ". No comma may stand
        // between it and the tail, and at least one character must, so any non-empty date is
        // accepted.
        const std::size_t dateStart = line.rfind(",  ", line.size() - text.size());
        return dateStart != std::string::npos && line.find(',', dateStart + 3) == line.size() - text.size() &&
               dateStart + 3 < line.size() - text.size();
    }
    // The file has fewer than k player lines.
    return false;
}

} // namespace

JournalSaveOutcome SaveJournalResults(const QString& folder, const UnsavedResults& unsaved, LineFields& fields,
                                      DiagnosticLog& log, const SaveJournalling& journalling)
{
    const QString path = folder + QString::fromStdString(unsaved.TeamFile);
    const bool exists = filecheck::Exists(path);
    PlayerRoster roster;
    std::string teamName = unsaved.TeamName;
    // A missing file is loaded from no lines, and the team name then comes from the journal.
    LoadRoster(roster, teamName, fields, log, exists ? ReadPlayersFileLines(path) : std::vector<std::string>());
    if (!exists)
        roster.TeamName = unsaved.TeamName;

    JournalSaveOutcome outcome;
    // taken gives each slot at most one journalled result, so two results under one name go to two
    // different slots.
    std::array<bool, RosterSize> taken{};
    // First choice is the slot the result was recorded on, if it is still free and holds that
    // name. The range check comes first, so Slot 0 never indexes taken. Next comes the first free
    // slot with that name: Ann recorded on slot 3 but now on slot 5 goes to slot 5. For a missing
    // file, the player is added after the last.
    auto slotOf = [&](const JournalResult& r) {
        const std::size_t hinted = std::size_t(r.Slot - 1);
        if (r.Slot >= 1 && r.Slot <= RosterSize && !taken[hinted] && roster.Slots[hinted].Name == r.Player)
            return int(hinted);
        for (std::size_t k = 0; k < RosterSize; ++k) {
            if (!taken[k] && roster.Slots[k].Name == r.Player)
                return int(k);
        }
        // A team file that is gone is written anew with these players.
        if (!exists && roster.PlayersCount < RosterSize) {
            roster.Slots[std::size_t(roster.PlayersCount)].Name = r.Player;
            return roster.PlayersCount++;
        }
        return -1;
    };
    for (std::size_t i = 0; i < unsaved.Results.size(); ++i) {
        const JournalResult& r = unsaved.Results[i];
        const int k = slotOf(r);
        if (k < 0) {
            // The team file has no free line of this player, so the result is reported as not
            // saved.
            outcome.NotSaved.push_back(r.Player + " " + r.Score);
            continue;
        }
        taken[std::size_t(k)] = true;
        RosterSlot& slot = roster.Slots[std::size_t(k)];
        slot.Score = r.Score;
        slot.Distance = r.Distance;
        slot.Vo2 = r.Vo2;
        slot.TestTag = r.TestTag;
        slot.Caption = slot.Name + " " + slot.Score;
        // A save cut short after its file was replaced: the result is there.
        if (i < unsaved.MaybeSaved.size() && unsaved.MaybeSaved[i])
            slot.Saved = EndsWithResult(roster, k + 1);
        if (i < unsaved.ReplacesSaved.size())
            slot.SavedInRun = unsaved.ReplacesSaved[i];
    }
    const ResultsSaveOutcome saved = SaveRecordedResults(path, roster, unsaved.Date, journalling);
    outcome.NewFile = saved.NewFile;
    outcome.Saved = int(saved.Saved.size());
    // Slots Saved after the save, less those written now, were already on their lines. If 5 slots
    // end up saved and 3 were written now, AlreadySaved is 2.
    for (const RosterSlot& slot : roster.Slots)
        outcome.AlreadySaved += slot.Saved && !slot.Name.empty() ? 1 : 0;
    outcome.AlreadySaved -= outcome.Saved;
    // A player whose line the file lacks is reported by name and score.
    for (const int k : saved.Unmatched) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        outcome.NotSaved.push_back(slot.Name + " " + slot.Score);
    }
    return outcome;
}
