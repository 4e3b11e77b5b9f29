#pragma once
// The players editor's new content for a team's file: a new team from its
// rows, or an existing file rewritten from its old lines and the rows.

#include "teams/player_details.h"
#include "teams/player_roster.h"

#include <array>
#include <string>
#include <vector>

// One row of the editor: a row with an empty name is not a player.
struct PlayerRow {
    std::string Name;
    std::string Number;
    std::string Weight;
    // The old player line the row was filled from (its index and its name as
    // read); -1 for a row typed anew. A row keeps that line, and the results
    // on it, whatever name it now holds: an edited name is a rename.
    int OldLine = -1;
    std::string OldName;
    // Birth and sex, written on the player's own PLAYER line when given.
    PlayerDetails Details;
};
using PlayerRows = std::array<PlayerRow, RosterSize>;

// Why a row's weight cannot be kept; empty when it can. A weight is whole
// kilograms in digits, or nothing.
std::string WeightProblem(const std::string& weight);

// The team line, a PLAYER line per row with a name and details, two empty
// lines, one player line per row with a name, two empty lines.
std::vector<std::string> NewTeamLines(const std::string& teamName, const PlayerRows& rows);

// Rewrites an existing file:
// - the team line comes first, once; every other setting line follows it,
//   wherever it stood, unchanged, but the PLAYER lines of the rows' names
//   (as typed or as read), which give way to one PLAYER line per row with
//   a name and details;
// - two empty lines, then one player line per row with a name. A row takes
//   over the results of the line it was filled from, when that line still
//   carries the name it was read with; else of an unused old line carrying
//   its name (as stored, "*" left out, or as the roster reader reads it):
//   its own player line, or a comment line when no player line carries the
//   name. Player lines after the 40th, which no row shows, follow unchanged;
// - two empty lines, then every other old line that is not blank, as a
//   comment line ("*" put in front unless it holds one).
// No old line is lost or written twice, however long the file.
std::vector<std::string> RewritePlayersLines(const std::vector<std::string>& oldLines, const std::string& teamName,
                                             const PlayerRows& rows, char dateSeparator);

// The name of an old line as stored: the text before its first comma without
// "*", trimmed; empty when the line has no comma or starts with one.
std::string StoredPlayerName(const std::string& line);

// The saved results of a player line, from the comma that opens the first
// of them to the end; empty when it has none. They follow the weight field
// (the third comma); where the line lacks the No. or weight field, they
// begin at the first field that holds a date (the date separator exactly
// twice).
std::string SavedResultsTail(const std::string& line, char dateSeparator);
