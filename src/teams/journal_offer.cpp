/*
 * Decides which recording journals a start offers and what becomes of each one afterwards.
 * JournalsToOffer first moves the last run's live journal aside under a dated name and lists every
 * set-aside journal by name. Only when that move fails is the live journal offered in place and
 * kept. ConfirmReachedSaves then confirms, in every listed journal, the replacements that already
 * reached their team files, before any journal is offered. Once an offer is answered, a journal
 * has its results dropped or is removed when nothing unsaved is left. Team renames are written
 * into every journal so that kept results follow the file.
 */
#include "teams/journal_offer.h"

#include "definitions/line_fields.h"
#include "platform/durable_file.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The journals set aside in folder, oldest first.
std::vector<QString> JournalsSetAside(const QDir& dir)
{
    std::vector<QString> paths;
    // Only plain files that match the pattern are listed, sorted by name.
    for (const QString& name : dir.entryList({"Recording journal *.log"}, QDir::Files, QDir::Name))
        paths.push_back(dir.filePath(name));
    return paths;
}

} // namespace

std::vector<QString> JournalsToOffer(const QString& folder, RecordingJournal& live, const QDateTime& now)
{
    const QDir dir(folder);
    live.SetPath(dir.filePath(JournalFileName));
    // The live journal is marked not to be kept; only a failed move below marks it to be kept.
    live.KeepOnClose(false);
    QString stayed;
    if (filecheck::Exists(live.Path())) {
        try {
            live.SetAside(now);
        } catch (const IoError&) {
            // When the live journal cannot be moved it stays where it is, is kept when closed, and
            // is offered after all set-aside ones.
            live.KeepOnClose(true);
            stayed = live.Path();
        }
    }
    // The dated names sort in the order the journals were set aside.
    std::vector<QString> paths = JournalsSetAside(dir);
    if (!stayed.isEmpty())
        paths.push_back(stayed);
    return paths;
}

JournalReading ReadJournalToOffer(RecordingJournal& journal)
{
    JournalReading reading = ReadJournal(journal.Path());
    // Each replacement the reading reports as reached but unconfirmed is written back as
    // confirmed, with its hash.
    for (const auto& [teamFile, hash] : reading.UnconfirmedReplacements)
        journal.RecordReplaced(teamFile, hash);
    return reading;
}

void ConfirmReachedSaves(const std::vector<QString>& journals)
{
    for (const QString& path : journals) {
        RecordingJournal journal;
        journal.SetPath(path);
        // Each journal is kept on close, so only reading it here never removes it. Its IoError is
        // swallowed, and the journal is left for its offer to report.
        journal.KeepOnClose(true);
        try {
            ReadJournalToOffer(journal);
        } catch (const IoError&) {
            // told at its offer
        }
        journal.Close();
    }
}

void DropUnsavedResults(RecordingJournal& journal, const UnsavedResults& unsaved)
{
    for (const JournalResult& r : unsaved.Results)
        journal.RecordDropped(r.TeamFile, r.Slot, r.Player);
}

bool RemoveSettledJournal(RecordingJournal& journal)
{
    // The journal is read again from disk. Any unsaved result keeps it; otherwise it is marked not
    // to be kept and closed.
    if (!ReadJournal(journal.Path()).Unsaved.empty())
        return false;
    journal.KeepOnClose(false);
    journal.Close();
    return true;
}

QString SetAsideUnreadableJournal(const QString& path)
{
    const QFileInfo info(path);
    // Anything that is not a file, or is no larger than MaxTextFileBytes, is left alone and gives
    // an empty path.
    if (!info.isFile() || info.size() <= filecheck::MaxTextFileBytes)
        return {};
    QString to = path + ".unread";
    // Name clashes step on: "x.unread", then "x.2.unread", then "x.3.unread", and so on.
    for (int n = 2; filecheck::Exists(to); ++n)
        to = path + "." + QString::number(n) + ".unread";
    if (!filenames::Rename(path, to))
        return {};
    // The folder is synced so that the rename holds.
    durable::SyncFolder(info.absolutePath());
    return to;
}

void NoteTeamRenamed(const QString& folder, RecordingJournal& live, const std::string& teamFile,
                     const std::string& newTeamFile)
{
    std::vector<QString> paths = JournalsSetAside(QDir(folder));
    for (const QString& path : paths) {
        RecordingJournal aside;
        aside.SetPath(path);
        aside.KeepOnClose(true);
        try {
            aside.RecordRenamed(teamFile, newTeamFile);
        } catch (const IoError&) {
            // left as it is: its results go to a file under the old name
        }
        aside.Close();
    }
    // The live journal is told only when its file exists, and its IoError is not caught here.
    if (filecheck::Exists(live.Path()))
        live.RecordRenamed(teamFile, newTeamFile);
}

std::string UnsavedResultsText(const UnsavedResults& unsaved)
{
    const std::size_t count = unsaved.Results.size();
    // For example, 1 result gives "1 player." and 0 gives "0 players.".
    return "Results recorded on " + unsaved.Date + " for " + unsaved.TeamName +
           " were not saved: " + IntToText(int(count)) + (count == 1 ? " player." : " players.");
}
