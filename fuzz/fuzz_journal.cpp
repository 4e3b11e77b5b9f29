// A recording journal as the start-up reads it back after a crash: any
// bytes give a list of unsaved results (damaged records skipped), never a
// crash; every result read names a plain file in the folder, and the
// results of a group belong to it.

#include "fuzz_support.h"
#include "platform/errors.h"
#include "teams/recording_journal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureCoreApplication("fuzz_journal");
    // A team file beside the journal, so the fingerprints of saves and the
    // results they left on their lines are checked against a real file.
    static const bool teamFile = [] {
        const std::uint8_t team[] = "TEAM = Squad       ;TEAM NAME\r\n\r\n\r\nAnn, 7, 52,  13/12/2026, 5:1 100 20.00 "
                                    "Standard_Beeptest_Script\r\nBob, 8, 60\r\n";
        fuzzsupport::WriteInput("SquadPlayers.txt", team, sizeof team - 1);
        return true;
    }();
    (void)teamFile;

    const QString path = fuzzsupport::WriteInput(JournalFileName, data, size);
    JournalReading reading;
    try {
        reading = ReadJournal(path);
    } catch (const IoError&) {
        return 0; // refused by the file gate
    }
    for (const UnsavedResults& group : reading.Unsaved) {
        if (group.Results.empty() || group.MaybeSaved.size() != group.Results.size() ||
            group.ReplacesSaved.size() != group.Results.size())
            std::abort();
        for (const JournalResult& r : group.Results) {
            if (r.TeamFile != group.TeamFile || r.Date != group.Date ||
                r.TeamFile.find_first_of("/\\:") != std::string::npos)
                std::abort();
        }
    }
    return 0;
}
