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
