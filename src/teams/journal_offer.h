#pragma once
// The start-up offer of the results recording journals left unsaved: which
// journals are offered, and what becomes of each once its questions are
// answered. Every step is written to the journal offered before the step
// is taken, so a program killed at any point of the offer leaves each
// result saved exactly once or offered again, never both.

#include "teams/recording_journal.h"

#include <QDateTime>
#include <QString>
#include <vector>

// The journals a start offers, oldest first: those set aside earlier
// ("Recording journal <date>.log" in folder) and the live journal of the
// copy that ran last, which is set aside first so this copy's journal starts
// empty. Should the live journal not move (a read-only folder), it is
// offered where it is and told to stay when this copy closes it.
std::vector<QString> JournalsToOffer(const QString& folder, RecordingJournal& live, const QDateTime& now);

// Reads a journal to offer and confirms in it the saves that reached their
// file unconfirmed, so the confirmation holds whatever happens to the file
// later. Throws IoError when the journal cannot be read or written.
JournalReading ReadJournalToOffer(RecordingJournal& journal);

// Confirms the unconfirmed saves that reached their file in each of these
// journals, before any of them is offered: a save of one journal's results
// changes the file another journal's save is judged by. A journal that
// cannot be read or written is left to its offer.
void ConfirmReachedSaves(const std::vector<QString>& journals);

// The coach dropped these results for good: they are never offered again.
void DropUnsavedResults(RecordingJournal& journal, const UnsavedResults& unsaved);

// Removes the journal when it holds no unsaved result any more; returns
// whether it did. Throws IoError when it cannot be read or removed.
bool RemoveSettledJournal(RecordingJournal& journal);

// A journal too large to be read (only a damaged file grows so) is never
// offered: it is renamed "<its name>.unread", so that it stays in the folder
// for a person to look at and is not tried at every start. Returns the new
// path; empty when the journal is not too large or cannot be renamed.
QString SetAsideUnreadableJournal(const QString& path);

// The team file teamFile in folder was renamed newTeamFile: every journal
// there (those set aside and the live one) is told, so that results kept
// for it go to the renamed file. A journal that cannot be told is left as it
// is; the others are still told.
void NoteTeamRenamed(const QString& folder, RecordingJournal& live, const std::string& teamFile,
                     const std::string& newTeamFile);

// "Results recorded on 13/12/2026 for Tigers were not saved: 3 players."
std::string UnsavedResultsText(const UnsavedResults& unsaved);
