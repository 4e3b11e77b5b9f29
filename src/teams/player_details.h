#pragma once
// A player's birth date (or year) and sex, kept in the team's players file.
//
// They stand on setting lines of their own, one per player, after the team
// line:
//
//     PLAYER = Ann Smith; 7; 2012-03-04; F
//
// that is "PLAYER = " name "; " No. "; " birth "; " sex, the birth as
// yyyy-mm-dd or a year alone, the sex "M", "F" or nothing. Every reader of
// players files passes over a line that holds "=" (only a TEAM line is read),
// and no saved result is ever appended to one, so a file with these lines
// reads, charts and takes results exactly as before, and a file without
// them is a file whose players have no birth date or sex. Putting them on
// the player line instead would shift its fields: the statistics reader
// takes any field with two date separators for a result's date.
//
// The line names its player by name and No., so players of one name are
// told apart by their shirt numbers.

#include "definitions/line_fields.h"
#include "definitions/vo2max_juniors.h"

#include <QDate>
#include <optional>
#include <string>
#include <vector>

struct PlayerDetails {
    std::string Born; // "yyyy-mm-dd", "yyyy" or empty
    PlayerSex Sex = PlayerSex::Unknown;

    bool Empty() const { return Born.empty() && Sex == PlayerSex::Unknown; }
};

// A birth as a coach types it: a year alone, or a full date.
struct Birth {
    QDate Date;            // the day; 1 July of the year when only the year is known
    bool YearOnly = false; //
};

// "2012" or "2012-03-04" (also 2012-3-4); nothing for anything else, a
// date that does not exist, or a year before 1900 or after 2100.
std::optional<Birth> ReadBirth(const std::string& text);

// The stored form of a typed birth ("2012", "2012-03-04"); empty for an
// empty text; nothing when ReadBirth refuses the text.
std::optional<std::string> StoredBirth(const std::string& text);

// Completed years of age on a date; nothing when the date is invalid or
// before the birth. A year alone counts as born on 1 July of that year, so
// the age is off by at most half a year.
std::optional<int> AgeOn(const Birth& birth, const QDate& date);

// "M", "F" or "" and back ("m"/"f" and blanks accepted; anything else is
// Unknown).
std::string SexLetter(PlayerSex sex);
PlayerSex SexOfLetter(const std::string& text);

// "PLAYER = " + name + "; " + number + "; " + born + "; " + sex letter.
std::string PlayerDetailsLine(const std::string& name, const std::string& number, const PlayerDetails& details);

// True for a PLAYER setting line (fields as ClassifyPlayersLine splits it)
// that holds no "*".
bool IsPlayerDetailsLine(const LineFields& fields, const std::string& line);

struct NamedPlayerDetails {
    std::string Name;   // as the players-file reader reads it
    std::string Number; // trimmed
    PlayerDetails Details;
};

// Every PLAYER line of a file, in file order. A birth the line holds that
// ReadBirth refuses is read as none, a sex other than M or F as unknown.
std::vector<NamedPlayerDetails> ReadPlayerDetails(const std::vector<std::string>& lines);

// The details of the player of this name and No.: the first line with both;
// else, when the No. finds none, the only line of the name. Empty details
// when there is none.
PlayerDetails DetailsOfPlayer(const std::vector<NamedPlayerDetails>& all, const std::string& name,
                              const std::string& number);
