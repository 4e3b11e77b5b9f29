#pragma once
// The recording journal: every recorded result (clicks, finishers and
// corrections alike), every result cleared, every Start, exclusion and
// save of a run, appended to a file in the program folder and on the disk
// before the click that made it returns. A run that ends without its results
// being saved or deliberately dropped (a crash, a power cut, a killed
// program) leaves the journal behind; the next start reads back the results
// it holds and offers them again (see journal_offer.h).
//
// One record per line, fields separated by tabs; a line cut short by a crash
// (no line end) is ignored when read back, and so is any line that is not a
// whole record. Records may grow extra fields at their end: a reader takes
// the fields it knows and ignores the rest.
//
// A save into a team's file is journalled so that, however the program dies,
// a result that reached its file is never saved again: before the file is
// replaced, a SAVING record names the players saved and a fingerprint of the
// file's new content; after the replacement a REPLACED record confirms it.
// A SAVING left unconfirmed reached its file when the file now holds that
// content, or when the line of a player it wrote still carries the results
// the save gave it: a SAVINGLINES record, in the same append just before
// the SAVING, keeps those results per player, so a save that reached its
// file is known as such whatever changed the file since (a later save, a
// line added in a text editor). Readers that predate it skip that record.

#include "platform/durable_file.h"

#include <QDateTime>
#include <QString>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* JournalFileName = "Recording journal.log";

// One recorded result as the journal keeps it.
struct JournalResult {
    std::string TeamFile; // the players file's name in the program folder
    std::string TeamName;
    int Slot = 0; // the button it was recorded on (1-based)
    std::string Player;
    std::string Date; // the short date of the day its run started
    std::string Score;
    std::string Distance;
    std::string Vo2;
    std::string TestTag; // the run's script; empty in journals written before it was kept
};

// A player whose result a save writes: the button and the name, and when
// the save writes his result now (not saved before), the saved results of
// his line once it is done (see SavedResultsTail).
struct JournalPlayer {
    int Slot = 0;
    std::string Player;
    std::string ResultsAfter;
};

// The fingerprint of a file's content that SAVING and REPLACED records carry.
std::string JournalContentHash(const std::string& content);

class RecordingJournal {
public:
    // Where the journal lives (the program folder + JournalFileName, or a
    // journal set aside beside it).
    void SetPath(const QString& path) { path_ = path; }
    const QString& Path() const { return path_; }

    // Each appends one record and syncs it to the disk; throws IoError.
    void RecordStart(const std::string& teamFile, const std::string& teamName);
    void RecordResult(const JournalResult& result);
    void RecordExclusion(const std::string& teamFile, const std::string& player, bool excluded);
    // The player's result is saved (by an earlier form of the save) or
    // dropped by the coach: it is not offered again.
    void RecordSaved(const std::string& teamFile, int slot, const std::string& player);
    // The coach took the player's result of this run away (a correction or
    // an undo): the last result recorded for him no longer counts.
    void RecordCleared(const std::string& teamFile, int slot, const std::string& player);
    void RecordDropped(const std::string& teamFile, int slot, const std::string& player);
    // A save into the team's file is about to replace it with content whose
    // fingerprint is contentHash, writing the results of these players (a
    // SAVINGLINES and a SAVING record in one append).
    void RecordSaving(const std::string& teamFile, const std::string& contentHash,
                      const std::vector<JournalPlayer>& players);
    // The team's file was replaced with the content of that fingerprint.
    void RecordReplaced(const std::string& teamFile, const std::string& contentHash);

    // The results are saved or deliberately dropped: the journal goes, and
    // its removal is on the disk when this returns. A journal told to stay
    // (it still holds results of an earlier run that could not be set aside)
    // is only closed.
    void Close();
    void KeepOnClose(bool keep) { keepOnClose_ = keep; }
    // Keeps the journal under a dated name beside it and returns that path;
    // the next record starts a new journal.
    QString SetAside(const QDateTime& now);

    // The team's file was renamed (its team renamed in the editor): the
    // results recorded for it so far belong to the file of the new name.
    void RecordRenamed(const std::string& teamFile, const std::string& newTeamFile);
    // After appends were lost (a full disk), the journal is brought up to the
    // buttons in one append: these results, and no result for these players.
    void RecordCatchUp(const std::vector<JournalResult>& results, const std::string& teamFile,
                       const std::vector<JournalPlayer>& cleared);
    // Several results in one append, so that no crash keeps some of them
    // without the others (the finishers of a run).
    void RecordResults(const std::vector<JournalResult>& results);

private:
    void Append(const std::vector<std::string>& fields);
    void Append(const std::vector<std::vector<std::string>>& records);
    QString path_;
    DurableAppendFile file_;
    bool keepOnClose_ = false;
};

// The results of one team and one day that a journal holds unsaved.
struct UnsavedResults {
    std::string TeamFile;
    std::string TeamName;
    std::string Date;
    std::vector<JournalResult> Results; // one per player, the last recorded
    // Per result: a save of its team began after it and was never confirmed,
    // so the result may already stand at the end of its player's line (only
    // journals written before saves carried a fingerprint).
    std::vector<bool> MaybeSaved;
    // Per result: the result its run saved earlier for the player (as the
    // player's line ends with it), which this one replaces; empty if none.
    std::vector<std::string> ReplacesSaved;
};

struct JournalReading {
    std::vector<UnsavedResults> Unsaved;
    // Saves (team file, fingerprint) that reached their file but were never
    // confirmed: the program died between the replacement and REPLACED.
    std::vector<std::pair<std::string, std::string>> UnconfirmedReplacements;
};

// The journal's unsaved results: per player the last result recorded, less
// those saved or dropped since; grouped by team and date in the order first
// recorded. Team files are looked for beside the journal. A missing journal
// holds none; a record naming a team file outside that folder is ignored.
JournalReading ReadJournal(const QString& path);
std::vector<UnsavedResults> ReadUnsavedResults(const QString& path);
