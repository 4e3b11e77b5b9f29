#include "teams/journal_offer.h"

#include "definitions/line_fields.h"
#include "platform/errors.h"
#include "platform/file_check.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

std::vector<QString> JournalsToOffer(const QString& folder, RecordingJournal& live, const QDateTime& now)
{
    const QDir dir(folder);
    live.SetPath(dir.filePath(JournalFileName));
    live.KeepOnClose(false);
    QString stayed;
    if (filecheck::Exists(live.Path())) {
        try {
            live.SetAside(now);
        } catch (const IoError&) {
            live.KeepOnClose(true);
            stayed = live.Path();
        }
    }
    // The dated names sort in the order the journals were set aside.
    QStringList aside = dir.entryList({"Recording journal *.log"}, QDir::Files, QDir::Name);
    std::vector<QString> paths;
    for (const QString& name : aside)
        paths.push_back(dir.filePath(name));
    if (!stayed.isEmpty())
        paths.push_back(stayed);
    return paths;
}

JournalReading ReadJournalToOffer(RecordingJournal& journal)
{
    JournalReading reading = ReadJournal(journal.Path());
    for (const auto& [teamFile, hash] : reading.UnconfirmedReplacements)
        journal.RecordReplaced(teamFile, hash);
    return reading;
}

void DropUnsavedResults(RecordingJournal& journal, const UnsavedResults& unsaved)
{
    for (const JournalResult& r : unsaved.Results)
        journal.RecordDropped(r.TeamFile, r.Slot, r.Player);
}

bool RemoveSettledJournal(RecordingJournal& journal)
{
    if (!ReadJournal(journal.Path()).Unsaved.empty())
        return false;
    journal.KeepOnClose(false);
    journal.Close();
    return true;
}

std::string UnsavedResultsText(const UnsavedResults& unsaved)
{
    const std::size_t count = unsaved.Results.size();
    return "Results recorded on " + unsaved.Date + " for " + unsaved.TeamName +
           " were not saved: " + IntToText(int(count)) + (count == 1 ? " player." : " players.");
}
