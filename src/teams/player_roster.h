#pragma once
// The current team's players, bound one to one to the 40 player buttons.

#include <array>
#include <set>
#include <string>
#include <vector>

inline constexpr int RosterSize = 40;

struct RosterSlot {
    std::string Name;    // as read from the player's line
    std::string Caption; // Name, or Name + " " + Score once a result is recorded
    bool TakingPart = true;
    std::string Score;    // stage ":" lap within stage, e.g. 9:4
    std::string Distance; // whole metres, e.g. 1520
    std::string Vo2;      // two decimals, e.g. 45.20
    bool Saved = false;   // the recorded result was written to the team's file
    std::string TestTag;  // the script the result was recorded with (definitions/test_tag.h)
    std::string Number;   // the shirt number (field 1 of the player's line)
    // The result text this run saved for the player (SavedResultText): a
    // later result of the same run takes its place on the player's line.
    std::string SavedInRun;
};

struct PlayerRoster {
    std::array<RosterSlot, RosterSize> Slots; // slot k (1-based) is Slots[k - 1]
    int NextSlot = 1;
    int PlayersCount = 0;
    bool ScoresUnsaved = false;
    // The team's name from its own file's team line (or its list entry), never
    // from a script.
    std::string TeamName;
    // The team's players file in the program folder, set when it is read:
    // the recorded results are saved there and journalled under it. Empty
    // when no team is loaded.
    std::string FileName;
    // The file's lines as last loaded: a team file removed behind the
    // program's back is written anew from them.
    std::vector<std::string> LoadedLines;
    // The names of the players marked as not taking part: the mark follows
    // the player, whichever button he gets.
    std::set<std::string> Excluded;
    // The short date of the day the current run started: its results carry
    // it, however late they are saved.
    std::string RunDate;
};
