/*
 * Reads, normalises and looks up the birth and sex details kept on PLAYER setting lines. ReadBirth
 * splits the trimmed text on '-' and checks each part. StoredBirth turns an accepted birth into
 * its stored form. ReadPlayerDetails uses ClassifyPlayersLine to pick out PLAYER lines and keeps
 * their fields. DetailsOfPlayer then finds one player's details in that list, by name and No.
 */
#include "teams/player_details.h"

#include "teams/players_file.h"

#include <algorithm>
#include <cctype>

namespace {

bool AllDigits(const std::string& text)
{
    // Empty text never counts as digits, so "2012--04" is refused.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

std::optional<Birth> ReadBirth(const std::string& text)
{
    const std::string trimmed = TrimSpaces(text);
    // Parts start as one empty string, and each '-' opens another. So "2012-3-4" gives {"2012",
    // "3", "4"}, and "-2012" gives {"", "2012"}, which is refused for its count.
    std::vector<std::string> parts{std::string()};
    for (const char c : trimmed) {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if ((parts.size() != 1 && parts.size() != 3) || parts[0].size() != 4)
        return std::nullopt;
    for (const std::string& part : parts) {
        // With at most 4 digits in every part, std::stoi below cannot overflow.
        if (!AllDigits(part) || part.size() > 4)
            return std::nullopt;
    }
    const int year = std::stoi(parts[0]);
    if (year < 1900 || year > 2100)
        return std::nullopt;
    if (parts.size() == 1)
        return Birth{QDate(year, 7, 1), true};
    // A month or day longer than two digits is refused, for example "2012-003-04".
    if (parts[1].size() > 2 || parts[2].size() > 2)
        return std::nullopt;
    const QDate date(year, std::stoi(parts[1]), std::stoi(parts[2]));
    // A date that does not exist, such as 2013-02-29, is refused.
    if (!date.isValid())
        return std::nullopt;
    return Birth{date, false};
}

std::optional<std::string> StoredBirth(const std::string& text)
{
    // Blank text gives an empty stored birth, which means no birth. A refused text gives nothing.
    if (TrimSpaces(text).empty())
        return std::string();
    const auto birth = ReadBirth(text);
    if (!birth)
        return std::nullopt;
    // "2012-3-4" is stored as "2012-03-04", and a year alone as "2012".
    return (birth->YearOnly ? birth->Date.toString("yyyy") : birth->Date.toString("yyyy-MM-dd")).toStdString();
}

std::optional<int> AgeOn(const Birth& birth, const QDate& date)
{
    if (!date.isValid() || !birth.Date.isValid() || date < birth.Date)
        return std::nullopt;
    int age = date.year() - birth.Date.year();
    // A birth on 2012-03-04 gives 11 on 2024-03-03 and 12 on 2024-03-04.
    if (date.month() < birth.Date.month() || (date.month() == birth.Date.month() && date.day() < birth.Date.day()))
        --age;
    return age;
}

std::string SexLetter(PlayerSex sex)
{
    switch (sex) {
    case PlayerSex::Male:
        return "M";
    case PlayerSex::Female:
        return "F";
    case PlayerSex::Unknown:
        break;
    }
    return {};
}

PlayerSex SexOfLetter(const std::string& text)
{
    const std::string letter = TrimSpaces(text);
    if (letter == "M" || letter == "m")
        return PlayerSex::Male;
    if (letter == "F" || letter == "f")
        return PlayerSex::Female;
    return PlayerSex::Unknown;
}

std::string PlayerDetailsLine(const std::string& name, const std::string& number, const PlayerDetails& details)
{
    // Only the number is trimmed; the name and birth go in as given.
    return "PLAYER = " + name + "; " + TrimSpaces(number) + "; " + details.Born + "; " + SexLetter(details.Sex);
}

bool IsPlayerDetailsLine(const LineFields& fields, const std::string& line)
{
    // "*" in front puts the line out of use, as it does a player line.
    return Contains(line, "=") && !Contains(line, "*") && fields[0] == "PLAYER";
}

std::vector<NamedPlayerDetails> ReadPlayerDetails(const std::vector<std::string>& lines)
{
    std::vector<NamedPlayerDetails> all;
    LineFields fields;
    for (const std::string& line : lines) {
        // ClassifyPlayersLine must run first because it fills fields. A PLAYER line with an empty
        // name is skipped.
        if (ClassifyPlayersLine(fields, line) != PlayersLineKind::Setting || !IsPlayerDetailsLine(fields, line) ||
            fields[1].empty())
            continue;
        NamedPlayerDetails named;
        named.Name = fields[1];
        named.Number = fields[2];
        // A birth that ReadBirth refuses is kept as empty.
        named.Details.Born = StoredBirth(fields[3]).value_or(std::string());
        named.Details.Sex = SexOfLetter(fields[4]);
        all.push_back(std::move(named));
    }
    ReleaseLongLine(fields);
    return all;
}

PlayerDetails DetailsOfPlayer(const std::vector<NamedPlayerDetails>& all, const std::string& name,
                              const std::string& number)
{
    const std::string no = TrimSpaces(number);
    const NamedPlayerDetails* onlyOfName = nullptr;
    int ofName = 0;
    for (const NamedPlayerDetails& named : all) {
        if (named.Name != name)
            continue;
        // A line with both the name and the trimmed No. wins at once.
        if (named.Number == no)
            return named.Details;
        ++ofName;
        onlyOfName = &named;
    }
    // Lines of the name with another No. are counted. Only when there is exactly one are its
    // details used; two or more cannot be told apart, so the result is empty.
    return ofName == 1 ? onlyOfName->Details : PlayerDetails();
}
