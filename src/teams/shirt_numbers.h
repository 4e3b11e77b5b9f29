#pragma once
// Finding a player by the shirt number the coach types: the number of the
// player's line (its second field). "7" and "07" are the same number; a
// number that is not all digits must be typed as it stands.

#include "teams/player_roster.h"

#include <string>
#include <vector>

struct ShirtNumberMatch {
    enum class Kind { Empty, Unknown, Shared, Found };
    Kind What = Kind::Empty;
    std::vector<int> Slots; // 1-based: the one found, or those that share it
};

ShirtNumberMatch FindShirtNumber(const PlayerRoster& roster, const std::string& typed);

// What the number field says when a number records nobody: "12: no player
// has this number", "7: Ann and Bob share this number".
std::string ShirtNumberProblem(const PlayerRoster& roster, const std::string& typed, const ShirtNumberMatch& match);

// What Enter in the shirt-number field does with the number typed. During a
// run the player found is recorded as by a click; one who has a result of
// this run already is asked about first, and recorded only when the same
// number is entered again. After a run his result opens for correction. A
// player not taking part is refused either way, as are an unknown or a
// shared number.
struct NumberEntry {
    enum class Kind { Nothing, Refused, AskAgain, Record, Correct };
    Kind What = Kind::Nothing;
    int Slot = 0;        // 1-based, the player found
    std::string Message; // for Refused and AskAgain: the field's message
};
// again: this number was entered just before and the field asked about it.
NumberEntry EnterShirtNumber(const PlayerRoster& roster, const std::string& typed, bool running, bool again);
