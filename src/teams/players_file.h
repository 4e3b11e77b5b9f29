#pragma once
// A team's players file: its kinds of line, the roster loaded from it and
// the recorded results appended to it. Pure functions over the file's lines;
// the callers read and write the file.
//
// A line is, tested in this order: a setting line (holds "="; the team line
// "TEAM = name" is one), a comment line (holds "*"), an ignored line (empty
// name field), or a player line: name, No. and weight in fixed-width
// fields, then one ",  " date ", " result text per saved result.

#include "definitions/line_fields.h"
#include "platform/diagnostic_log.h"
#include "teams/player_roster.h"

#include <string>
#include <vector>

enum class PlayersLineKind { Setting, Comment, Ignored, Player };

// The characters a players-file reader keeps in a field: the blank,
// ' + - . / 0-9 : A-Z a-z \ ^ _ ` and the quotes ‘ ’, the letters of
// Windows-1252 (À to ÿ but the signs × and ÷, and Š Œ Ž š œ ž Ÿ), and every
// letter beyond Windows-1252 (Ł, ř, ı, Ω, Ж ...). Every reader of players
// files keeps this set, so a name reads back the same wherever it is shown.
const KeptCharacters& PlayerNameKeptCharacters();
// Splits a players-file line (UTF-8) into fields, keeping the characters
// above.
void SplitPlayersLine(LineFields& fields, const std::string& line);
// The first character of text (UTF-8) that a reader would drop or split
// at; empty when every character is kept.
std::string FirstUnkeptCharacter(const std::string& text);

// Splits line into fields (the main window's rule) and tells its kind.
PlayersLineKind ClassifyPlayersLine(LineFields& fields, const std::string& line);

// True for a setting line whose first field is exactly "TEAM".
bool IsTeamLine(const LineFields& fields, const std::string& line);

// "TEAM = " + name + "       ;TEAM NAME".
std::string TeamLine(const std::string& teamName);

// The three fixed-width fields of a player line: name (25), No. (2) and
// weight (3), separated by ", ".
std::string PlayerFixedFields(const std::string& name, const std::string& number, const std::string& weight);

// Loads the player lines into the roster: slot 1 onwards in file order, the
// first 40 of them; the names of later player lines go to LeftOut. Clears
// every slot's caption, name and result first; a slot takes part unless its
// name is among the roster's Excluded; ScoresUnsaved is left alone. A team line sets
// teamName and the roster's TeamName (left empty without one, while teamName
// keeps its value). Keeps the lines in LoadedLines. Logs one line per player.
struct RosterLoadOutcome {
    std::vector<std::string> LeftOut;
};
RosterLoadOutcome LoadRoster(PlayerRoster& roster, std::string& teamName, LineFields& fields, DiagnosticLog& log,
                             const std::vector<std::string>& lines);

// True when a result was recorded on the slot in this run.
inline bool HasRecordedResult(const RosterSlot& slot)
{
    return slot.Caption != slot.Name;
}

// ",  " + date + ", " + Score + " " + Distance + " " + Vo2, and " " + the
// slot's test tag when it has one (definitions/test_tag.h).
std::string SavedResultText(const RosterSlot& slot, const std::string& date);

// The file's new lines with each recorded result not yet saved appended to
// its own player's line (in place of the slot's SavedInRun when the line
// ends with it), and the slots (1-based) whose line was not found.
struct ResultsAppended {
    std::vector<std::string> Lines;
    std::vector<int> Unmatched;
};

// A slot owns the player line the roster reader gave it, when that line
// still carries the slot's name; otherwise the first free player line whose
// name, read as the reader reads it, equals the slot's name. Every line is
// kept once and in its place; each result reaches one line only.
ResultsAppended AppendRecordedResults(const std::vector<std::string>& lines, const PlayerRoster& roster,
                                      const std::string& date);
