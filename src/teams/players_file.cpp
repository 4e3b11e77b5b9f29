/*
 * Reads and writes the team players files. Lines are split into fields with a kept-character set
 * and sorted into setting, comment, player and ignored lines. LoadRoster fills the 40-slot roster
 * in file order and records the team name. At save time, AppendRecordedResults ties each slot to a
 * player line, first by position and then by name, and appends SavedResultText to that line. A
 * result saved earlier in the same run is taken off first, so its new result replaces it.
 */
#include "teams/players_file.h"

#include "platform/utf8_text.h"

#include <algorithm>

const KeptCharacters& PlayerNameKeptCharacters()
{
    // The set is built once, on first use, from LineKeptCharacters plus the codes 0xC0 to 0xFF
    // less two of them, and seven further listed codes.
    static const KeptCharacters kept = [] {
        KeptCharacters set = LineKeptCharacters();
        for (int c = 0xC0; c <= 0xFF; ++c) {
            if (c != 0xD7 && c != 0xF7)
                set.set(std::size_t(c));
        }
        for (const int c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F})
            set.set(std::size_t(c));
        return set;
    }();
    return kept;
}

void SplitPlayersLine(LineFields& fields, const std::string& line)
{
    SplitLineFields(fields, line, PlayerNameKeptCharacters(), LettersBeyondAnsi::Kept);
}

std::string FirstUnkeptCharacter(const std::string& text)
{
    // The text is walked one UTF-8 sequence at a time. A byte that starts no valid sequence is
    // returned alone, and a character that is not kept is returned whole. Empty means every
    // character is kept.
    for (std::size_t at = 0; at < text.size();) {
        char32_t character = 0;
        const std::size_t length = utf8::SequenceAt(text, at, character);
        if (length == 0)
            return text.substr(at, 1);
        if (!KeepsCharacter(PlayerNameKeptCharacters(), LettersBeyondAnsi::Kept, character))
            return text.substr(at, length);
        at += length;
    }
    return {};
}

PlayersLineKind ClassifyPlayersLine(LineFields& fields, const std::string& line)
{
    // Fields are split for every kind, so callers can read them whatever the result. "=" is tested
    // before "*", so a line holding both is a Setting.
    SplitPlayersLine(fields, line);
    if (Contains(line, "="))
        return PlayersLineKind::Setting;
    if (Contains(line, "*"))
        return PlayersLineKind::Comment;
    if (fields[0].empty())
        return PlayersLineKind::Ignored;
    return PlayersLineKind::Player;
}

bool IsTeamLine(const LineFields& fields, const std::string& line)
{
    return Contains(line, "=") && fields[0] == "TEAM";
}

std::string TeamLine(const std::string& teamName)
{
    return "TEAM = " + teamName + "       ;TEAM NAME";
}

std::string PlayerFixedFields(const std::string& name, const std::string& number, const std::string& weight)
{
    // Widths are 25, 2 and 3 for the name, number and weight.
    return FixWidth(name, 25) + ", " + FixWidth(number, 2) + ", " + FixWidth(weight, 3);
}

RosterLoadOutcome LoadRoster(PlayerRoster& roster, std::string& teamName, LineFields& fields, DiagnosticLog& log,
                             const std::vector<std::string>& lines)
{
    RosterLoadOutcome loaded;
    // The slots and team name are reset, but Excluded is not, so a player's exclusion survives a
    // reload and follows his name.
    roster.NextSlot = 1;
    roster.PlayersCount = 0;
    roster.TeamName.clear();
    roster.LoadedLines = lines;
    for (RosterSlot& slot : roster.Slots)
        slot = RosterSlot();
    for (const std::string& line : lines) {
        const PlayersLineKind kind = ClassifyPlayersLine(fields, line);
        // Once 40 players are loaded, later player names go to LeftOut instead of a slot.
        if (kind == PlayersLineKind::Player && roster.PlayersCount == RosterSize) {
            loaded.LeftOut.push_back(fields[0]);
        } else if (kind == PlayersLineKind::Player) {
            RosterSlot& slot = roster.Slots[std::size_t(roster.NextSlot - 1)];
            slot.Name = fields[0];
            slot.Caption = fields[0];
            slot.Number = fields[1];
            slot.TakingPart = !roster.Excluded.contains(fields[0]);
            // NextSlot stops at 40. After the 40th player both counts are 40, and the next player
            // line is left out.
            roster.PlayersCount = roster.NextSlot;
            LogWrite(log, "   PlayersCount:" + IntToText(roster.NextSlot));
            for (std::size_t i = 0; i < fields.Count(); ++i) {
                if (!fields[i].empty())
                    LogWrite(log, ">" + fields[i] + "<");
            }
            LogEndLine(log);
            if (roster.NextSlot < RosterSize)
                ++roster.NextSlot;
        } else if (kind == PlayersLineKind::Setting && IsTeamLine(fields, line)) {
            // A later TEAM line overrides an earlier one.
            teamName = fields[1];
            roster.TeamName = fields[1];
        }
    }
    return loaded;
}

std::string SavedResultText(const RosterSlot& slot, const std::string& date)
{
    // With Score "9:4", Distance "1520" and Vo2 "45.20", the text is ",  <date>, 9:4 1520 45.20",
    // plus " " and the tag when there is one.
    const std::string text = ",  " + date + ", " + slot.Score + " " + slot.Distance + " " + slot.Vo2;
    return slot.TestTag.empty() ? text : text + " " + slot.TestTag;
}

ResultsAppended AppendRecordedResults(const std::vector<std::string>& lines, const PlayerRoster& roster,
                                      const std::string& date)
{
    // The name of every player line and the slot the reader gave it.
    LineFields fields;
    // lineOfSlot[k] is the line of the k-th player line, numbered from 1 as LoadRoster numbers
    // slots, for the first 40 only; index 0 is unused.
    std::vector<std::string> names(lines.size());
    std::vector<bool> isPlayer(lines.size(), false);
    std::vector<int> lineOfSlot(RosterSize + 1, -1);
    int playerLines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (ClassifyPlayersLine(fields, lines[i]) != PlayersLineKind::Player)
            continue;
        isPlayer[i] = true;
        names[i] = fields[0];
        ++playerLines;
        if (playerLines <= RosterSize)
            lineOfSlot[playerLines] = int(i);
    }

    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    std::vector<int> target(RosterSize + 1, -1);
    std::vector<bool> claimed(lines.size(), false);
    for (int k = 1; k <= count; ++k) {
        const std::string& name = roster.Slots[std::size_t(k - 1)].Name;
        const int line = lineOfSlot[k];
        // First pass: slot k keeps the k-th player line while that line still carries the slot's
        // name.
        if (!name.empty() && line >= 0 && names[std::size_t(line)] == name) {
            target[k] = line;
            claimed[std::size_t(line)] = true;
        }
    }
    // The file changed since it was loaded: look the player up by name.
    for (int k = 1; k <= count; ++k) {
        const std::string& name = roster.Slots[std::size_t(k - 1)].Name;
        if (name.empty() || target[k] >= 0)
            continue;
        // Second pass: the first unclaimed player line of the same name, in file order. Claiming a
        // line means two slots of one name get two different lines.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (isPlayer[i] && !claimed[i] && names[i] == name) {
                target[k] = int(i);
                claimed[i] = true;
                break;
            }
        }
    }

    ResultsAppended out;
    // The result is a copy, so the lines passed in stay unchanged.
    out.Lines = lines;
    for (int k = 1; k <= count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        // Slots with no name, no recorded result, or a result already saved are passed over.
        if (slot.Name.empty() || !HasRecordedResult(slot) || slot.Saved)
            continue;
        if (target[k] < 0) {
            // A slot with no matching line is reported by its 1-based number, and no line is
            // changed for it.
            out.Unmatched.push_back(k);
            continue;
        }
        // A result saved earlier in the same run is replaced, not added to.
        std::string& line = out.Lines[std::size_t(target[k])];
        const std::string& earlier = slot.SavedInRun;
        // The earlier result is removed only when the line still ends with exactly that text;
        // otherwise the new result is added after whatever the line holds.
        if (!earlier.empty() && line.size() >= earlier.size() &&
            line.compare(line.size() - earlier.size(), earlier.size(), earlier) == 0)
            line.erase(line.size() - earlier.size());
        line += SavedResultText(slot, date);
    }
    return out;
}
