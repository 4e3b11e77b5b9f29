#pragma once
// Saving the recorded results of a roster into its team's players file,
// each result once, through the safe-replace helper.

#include "teams/player_roster.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

struct JournalPlayer;

struct ResultsSaveOutcome {
    std::vector<int> Saved;     // slots (1-based) whose result was written now
    std::vector<int> Unmatched; // slots whose player has no line in the file
    bool NewFile = false;       // the file was missing and was written anew
};

// How a save tells the recording journal what it does: Saving before the
// file is replaced (the fingerprint of its new content and the players whose
// results it writes), Replaced after. Either may be empty.
struct SaveJournalling {
    std::function<void(const std::string& contentHash, const std::vector<JournalPlayer>& players)> Saving;
    std::function<void(const std::string& contentHash)> Replaced;
};

// Appends every recorded result of the roster that is not yet saved to its
// player's line of the file at path, with date, and marks those slots
// Saved (remembering the text saved in SavedInRun). When the file is missing
// it is written anew from the lines the roster was loaded from (or, without
// those, a team line and the roster's players). ScoresUnsaved stays set
// while a recorded result is unsaved. A failed read or write throws IoError
// and changes neither file nor roster.
ResultsSaveOutcome SaveRecordedResults(const QString& path, PlayerRoster& roster, const std::string& date,
                                       const SaveJournalling& journalling = {});

// The date a result recorded now carries: the day its run started, or today
// when no run has started.
std::string ResultDate(const PlayerRoster& roster);

// The lines of a team file made from the roster alone: the team line, two
// empty lines, a player line per player, two empty lines.
std::vector<std::string> RosterFileLines(const PlayerRoster& roster);

// "Ann Smith 9:4", one per slot, for the messages naming unsaved results.
std::string NamedResults(const PlayerRoster& roster, const std::vector<int>& slotNumbers);

struct UnsavedResults;
struct DiagnosticLog;
struct LineFields;

// What became of a journal's results offered back at start-up.
struct JournalSaveOutcome {
    bool NewFile = false;
    int Saved = 0;
    int AlreadySaved = 0;              // found on their lines after a save cut short
    std::vector<std::string> NotSaved; // "Ann Smith 9:4": no line of the player
};

// Saves the results a journal kept unsaved into their team's file in folder
// (its path ends in the separator), through SaveRecordedResults: each result
// once, to its own player's line, with the date of its run.
JournalSaveOutcome SaveJournalResults(const QString& folder, const UnsavedResults& unsaved, LineFields& fields,
                                      DiagnosticLog& log, const SaveJournalling& journalling = {});
