/*
 * Builds the lines of a players file from the editor's rows: a new team's file from the rows
 * alone, or an existing file rewritten so each row takes over the results saved on its old line. A
 * rewritten file holds, in order, the team line, the old settings kept, the rows' details lines,
 * the rows' player lines, untouched players beyond the roster, and finally every unclaimed old
 * line turned into a comment. Pairs of empty lines separate the blocks, and the old empty lines
 * are dropped.
 */
#include "teams/players_rewrite.h"

#include "definitions/line_fields.h"
#include "teams/players_file.h"

#include <algorithm>

namespace {

// A row with an empty name writes no line.
void AppendPlayers(std::vector<std::string>& out, const PlayerRows& rows)
{
    for (const PlayerRow& row : rows) {
        if (!row.Name.empty())
            out.push_back(PlayerFixedFields(row.Name, row.Number, row.Weight));
    }
}

// With '.' as separator, " 12.03.2024" trims to ten characters with two dots, a date; " 60" is too
// short whatever it holds.
bool HoldsDate(const std::string& field, char dateSeparator)
{
    const std::string text = TrimSpaces(field);
    // No. and weight fields are 2 and 3 characters wide; a date is longer.
    return text.size() > 3 && std::count(text.begin(), text.end(), dateSeparator) == 2;
}

// One details line per named row that has any detail; rows without birth or sex write none.
void AppendDetails(std::vector<std::string>& out, const PlayerRows& rows)
{
    for (const PlayerRow& row : rows) {
        if (!row.Name.empty() && !row.Details.Empty())
            out.push_back(PlayerDetailsLine(row.Name, row.Number, row.Details));
    }
}

// A row counts only while it has a name, so the details line of a player whose row was emptied is
// not replaced.
bool NamesARow(const std::string& name, const PlayerRows& rows)
{
    return std::any_of(rows.begin(), rows.end(), [&](const PlayerRow& row) {
        return !name.empty() && !row.Name.empty() && (row.Name == name || row.OldName == name);
    });
}

} // namespace

std::vector<std::string> NewTeamLines(const std::string& teamName, const PlayerRows& rows)
{
    std::vector<std::string> out{TeamLine(teamName)};
    AppendDetails(out, rows);
    out.insert(out.end(), {"", ""});
    AppendPlayers(out, rows);
    out.insert(out.end(), {"", ""});
    return out;
}

// Example: "*Ann Lee   , 7, 60" gives "Ann Lee"; removing the stars lets a player turned into a
// comment line be found by name. No comma, or a comma first, gives an empty name.
std::string StoredPlayerName(const std::string& line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || comma == 0)
        return {};
    std::string name = line.substr(0, comma);
    std::erase(name, '*');
    return TrimSpaces(name);
}

// The line from the comma that opens its saved results, or empty when it has none.
std::string SavedResultsTail(const std::string& line, char dateSeparator)
{
    std::vector<std::size_t> commas;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',')
            commas.push_back(i);
    }
    auto field = [&](std::size_t n) { // the text after comma n, up to the next one
        const std::size_t from = commas[n] + 1;
        const std::size_t to = n + 1 < commas.size() ? commas[n + 1] : line.size();
        return line.substr(from, to - from);
    };
    // A date right after the first or second comma means a No. or weight field is missing, and the
    // results start at that comma.
    for (std::size_t n = 0; n < 2 && n < commas.size(); ++n) {
        if (HoldsDate(field(n), dateSeparator))
            return line.substr(commas[n]);
    }
    // Otherwise they start at the third comma, after name, No. and weight: "Ann, 7, 60,
    // 12.03.2024, x" gives ",  12.03.2024, x". Fewer than three commas means no results.
    return commas.size() >= 3 ? line.substr(commas[2]) : std::string();
}

std::vector<std::string> RewritePlayersLines(const std::vector<std::string>& oldLines, const std::string& teamName,
                                             const PlayerRows& rows, char dateSeparator)
{
    enum class Fate { Comment, Setting, Dropped, Used };
    LineFields fields;
    const std::size_t n = oldLines.size();
    // Comment means not yet claimed: such a line ends among the comments unless a row or the
    // overflow step takes it.
    std::vector<Fate> fate(n, Fate::Comment);
    std::vector<PlayersLineKind> kind(n);
    std::vector<std::string> storedName(n), readName(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& line = oldLines[i];
        kind[i] = ClassifyPlayersLine(fields, line);
        if (kind[i] == PlayersLineKind::Setting) {
            // The team line is always written anew, and a details line of a player with a named
            // row gives way to that row's details; other settings are copied as they are.
            const bool replaced = IsPlayerDetailsLine(fields, line) && NamesARow(fields[1], rows);
            fate[i] = IsTeamLine(fields, line) || replaced ? Fate::Dropped : Fate::Setting;
            continue;
        }
        if (TrimSpaces(line).empty()) {
            fate[i] = Fate::Dropped;
            continue;
        }
        // Two names per line, the text before the first comma without stars and the first field as
        // the reader splits it; a match on either counts.
        storedName[i] = StoredPlayerName(line);
        readName[i] = fields[0];
    }

    std::vector<std::string> out{TeamLine(teamName)};
    for (std::size_t i = 0; i < n; ++i) {
        if (fate[i] == Fate::Setting)
            out.push_back(oldLines[i]);
    }
    AppendDetails(out, rows);
    out.insert(out.end(), {"", ""});

    auto carries = [&](std::size_t i, const std::string& name) {
        return fate[i] == Fate::Comment && (storedName[i] == name || readName[i] == name);
    };
    // True when a player line other than line carries name; the first pass then leaves the row to
    // be matched by name.
    auto namesAnotherPlayer = [&](std::size_t line, const std::string& name) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i != line && kind[i] == PlayersLineKind::Player && (storedName[i] == name || readName[i] == name))
                return true;
        }
        return false;
    };
    // First the rows that keep the line they were filled from (a rename
    // keeps the player's results; a name typed over another player's name
    // means that player), then the others by name.
    std::vector<std::size_t> found(rows.size(), n);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PlayerRow& row = rows[r];
        const auto old = std::size_t(row.OldLine);
        // A row keeps its fill line only while it is still that player's line: in range, still a
        // player line, the same read name as at fill time, unclaimed, and the new name not another
        // player's.
        if (row.Name.empty() || row.OldLine < 0 || old >= n || kind[old] != PlayersLineKind::Player ||
            readName[old] != row.OldName || fate[old] != Fate::Comment || namesAnotherPlayer(old, row.Name))
            continue;
        found[r] = old;
        fate[old] = Fate::Used;
    }
    // Second pass: an unclaimed player line carrying the row's name wins, and the scan stops at
    // the first one.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PlayerRow& row = rows[r];
        if (row.Name.empty() || found[r] < n)
            continue;
        // The player's own line; a comment line only when no player line
        // carries the name, so older comment lines stay comments.
        bool playerLineCarries = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (kind[i] != PlayersLineKind::Player || (storedName[i] != row.Name && readName[i] != row.Name))
                continue;
            playerLineCarries = true;
            if (fate[i] == Fate::Comment) {
                found[r] = i;
                break;
            }
        }
        for (std::size_t i = 0; i < n && found[r] == n && !playerLineCarries; ++i) {
            if (carries(i, row.Name))
                found[r] = i;
        }
        if (found[r] < n)
            fate[found[r]] = Fate::Used;
    }
    // Rows are written in row order, each followed by its line's results; a row with no line
    // starts without any.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PlayerRow& row = rows[r];
        if (row.Name.empty())
            continue;
        std::string line = PlayerFixedFields(row.Name, row.Number, row.Weight);
        if (found[r] < n)
            line += " " + SavedResultsTail(oldLines[found[r]], dateSeparator);
        out.push_back(std::move(line));
    }
    // Players the editor has no row for stay players.
    int playerLines = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Player lines are counted in file order; from the 41st on, any left unclaimed is copied
        // unchanged, as the editor had no row for it.
        if (kind[i] == PlayersLineKind::Player && ++playerLines > RosterSize && fate[i] == Fate::Comment) {
            out.push_back(oldLines[i]);
            fate[i] = Fate::Used;
        }
    }
    out.insert(out.end(), {"", ""});

    for (std::size_t i = 0; i < n; ++i) {
        if (fate[i] == Fate::Comment)
            out.push_back(Contains(oldLines[i], "*") ? oldLines[i] : "*" + oldLines[i]);
    }
    return out;
}

std::string WeightProblem(const std::string& weight)
{
    // Example: "70" and an empty weight pass; "70.5" fails, since any character but a digit is
    // refused.
    const std::string kept = TrimSpaces(weight);
    const bool digitsOnly = std::all_of(kept.begin(), kept.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digitsOnly)
        return {};
    return "the weight \"" + kept + "\" is not a number: type the weight in whole kilograms, digits only (e.g. 70)";
}
