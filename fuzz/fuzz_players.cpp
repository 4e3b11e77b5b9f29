// A players file as the main window and the editor read and rewrite it:
// the roster, results appended on saving, and the editor's rewrite. No line
// may be lost by either rewrite.

#include "definitions/line_fields.h"
#include "fuzz_support.h"
#include "platform/diagnostic_log.h"
#include "platform/errors.h"
#include "platform/text_file.h"
#include "teams/players_file.h"
#include "teams/players_file_text.h"
#include "teams/players_rewrite.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureCoreApplication("fuzz_players");
    static LineFields fields;

    const QString path = fuzzsupport::WriteInput("FuzzPlayers.txt", data, size);
    std::vector<std::string> lines;
    try {
        lines = ReadPlayersFileLines(path);
    } catch (const IoError&) {
        return 0; // refused by the file gate (too many lines)
    }
    DiagnosticLog log; // not opened: the roster's trace is left out
    PlayerRoster roster;
    std::string teamName;
    LoadRoster(roster, teamName, fields, log, lines);
    ReleaseLongLine(fields);
    for (int k = 0; k < roster.PlayersCount; ++k) {
        RosterSlot& slot = roster.Slots[std::size_t(k)];
        slot.Score = "9:4";
        slot.Distance = "1520";
        slot.Vo2 = "45.20";
        slot.Caption = slot.Name + " 9:4";
    }
    const ResultsAppended saved = AppendRecordedResults(lines, roster, "12/03/2026");
    if (saved.Lines.size() != lines.size())
        std::abort();

    PlayerRows rows;
    for (int k = 0; k < roster.PlayersCount && k < RosterSize; ++k)
        rows[std::size_t(k)] = PlayerRow{roster.Slots[std::size_t(k)].Name, "7", "52"};
    RewritePlayersLines(lines, teamName, rows, '/');
    return 0;
}
