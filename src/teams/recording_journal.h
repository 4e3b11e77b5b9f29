#pragma once
// The recording journal: every recorded result (clicks, finishers and
// corrections alike), every result cleared, every Start, exclusion and
// save of a run, appended to a file in the program folder and on the disk
// before the click that made it returns. A run that ends without its results
// being saved or deliberately dropped (a crash, a power cut, a killed
// program) leaves the journal open; the next start reads back the results it
// holds and offers them again.
//
// One record per line, fields separated by tabs; a line cut short by a crash
// (no line end) is ignored when read back.

#include "platform/durable_file.h"

#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

inline constexpr const char* JournalFileName = "Recording journal.log";

// One recorded result as the journal keeps it.
struct JournalResult {
    std::string TeamFile;  // the players file's name in the program folder
    std::string TeamName;
    int Slot = 0;          // the button it was recorded on (1-based)
    std::string Player;
    std::string Date;      // the short date of the click
    std::string Score;
    std::string Distance;
    std::string Vo2;
    std::string TestTag;   // the run's script; empty in journals written before it was kept
};

class RecordingJournal {
public:
    // Where the journal lives (the program folder + JournalFileName).
    void SetPath(const QString& path) { path_ = path; }
    const QString& Path() const { return path_; }

    // Each appends one record and syncs it to the disk; throws IoError.
    void RecordStart(const std::string& teamFile, const std::string& teamName);
    void RecordResult(const JournalResult& result);
    void RecordExclusion(const std::string& teamFile, const std::string& player, bool excluded);
    void RecordSaved(const std::string& teamFile, int slot, const std::string& player);
    // The coach took the player's result of this run away (a correction or
    // an undo): the last result recorded for him no longer counts.
    void RecordCleared(const std::string& teamFile, int slot, const std::string& player);
    // A save into the team's file begins; if the journal is not closed or
    // told what was saved, the save may or may not have reached the file.
    void RecordSaving(const std::string& teamFile);

    // The results are saved or deliberately dropped: the journal goes.
    void Close();
    // Keeps the journal under a dated name beside it and returns that path;
    // the next record starts a new journal.
    QString SetAside(const QDateTime& now);

private:
    void Append(const std::vector<std::string>& fields);
    QString path_;
    DurableAppendFile file_;
};

// The results of one team and one day that a journal holds unsaved.
struct UnsavedResults {
    std::string TeamFile;
    std::string TeamName;
    std::string Date;
    std::vector<JournalResult> Results;  // one per player, the last recorded
    // Per result: a save of its team began after it and was never confirmed,
    // so the result may already stand at the end of its player's line.
    std::vector<bool> MaybeSaved;
};

// The journal's unsaved results: per player the last result recorded, less
// those saved since; grouped by team and date in the order first recorded.
// A missing journal holds none.
std::vector<UnsavedResults> ReadUnsavedResults(const QString& path);
