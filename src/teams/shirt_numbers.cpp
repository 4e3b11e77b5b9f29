/*
 * Matches a typed shirt number against the roster and decides what Enter does with it. Numbers
 * made only of digits compare without leading zeros, so "07" matches "7"; any other text must
 * match exactly once trimmed. FindShirtNumber lists the named slots carrying the number, and
 * ShirtNumberProblem words an unknown or shared number. EnterShirtNumber chains these with the
 * taking-part, run and existing-result checks into Refused, Correct, AskAgain or Record.
 */
#include "teams/shirt_numbers.h"

#include "definitions/line_fields.h"
#include "teams/players_file.h"

#include <algorithm>

namespace {

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutLeadingZeros(const std::string& digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros become "0", so "000" and "0" are the same number.
    return first == std::string::npos ? "0" : digits.substr(first);
}

bool SameNumber(const std::string& a, const std::string& b)
{
    if (AllDigits(a) && AllDigits(b))
        return WithoutLeadingZeros(a) == WithoutLeadingZeros(b);
    // Mixed text compares exactly: "7a" and "07a" differ.
    return a == b;
}

} // namespace

ShirtNumberMatch FindShirtNumber(const PlayerRoster& roster, const std::string& typed)
{
    ShirtNumberMatch match;
    const std::string number = TrimSpaces(typed);
    if (number.empty())
        return match;
    // The count is clamped to 0..RosterSize, so a stray PlayersCount never reads past Slots.
    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    for (int k = 1; k <= count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
        const std::string own = TrimSpaces(slot.Number);
        // A slot without a name or without a number never matches.
        if (!slot.Name.empty() && !own.empty() && SameNumber(own, number))
            match.Slots.push_back(k);
    }
    match.What = match.Slots.empty()       ? ShirtNumberMatch::Kind::Unknown
                 : match.Slots.size() == 1 ? ShirtNumberMatch::Kind::Found
                                           : ShirtNumberMatch::Kind::Shared;
    return match;
}

std::string ShirtNumberProblem(const PlayerRoster& roster, const std::string& typed, const ShirtNumberMatch& match)
{
    const std::string number = TrimSpaces(typed);
    if (match.What == ShirtNumberMatch::Kind::Unknown)
        return number + ": no player has this number";
    // A single match is no problem.
    if (match.What != ShirtNumberMatch::Kind::Shared)
        return {};
    std::string names;
    for (std::size_t i = 0; i < match.Slots.size(); ++i) {
        // Names are joined as "Ann and Bo", or "Ann, Bo and Cy" for three.
        if (i > 0)
            names += i + 1 == match.Slots.size() ? " and " : ", ";
        names += roster.Slots[std::size_t(match.Slots[i] - 1)].Name;
    }
    return number + ": " + names + " share this number";
}

NumberEntry EnterShirtNumber(const PlayerRoster& roster, const std::string& typed, bool running, bool again)
{
    NumberEntry entry;
    const std::string number = TrimSpaces(typed);
    // Nothing typed leaves the entry as default-constructed.
    if (number.empty())
        return entry;
    const ShirtNumberMatch match = FindShirtNumber(roster, number);
    if (match.What != ShirtNumberMatch::Kind::Found) {
        entry.What = NumberEntry::Kind::Refused;
        entry.Message = ShirtNumberProblem(roster, number, match);
        return entry;
    }
    entry.Slot = match.Slots.front();
    const RosterSlot& slot = roster.Slots[std::size_t(entry.Slot - 1)];
    // A player who is not taking part is refused both during and after a run.
    if (!slot.TakingPart) {
        entry.What = NumberEntry::Kind::Refused;
        entry.Message = number + ": " + slot.Name + " is not taking part";
        return entry;
    }
    // After the run, a known number opens the correction at once, without asking about an existing
    // result.
    if (!running) {
        entry.What = NumberEntry::Kind::Correct;
        return entry;
    }
    // An existing result is replaced only when again says the question was already put; otherwise
    // the coach is asked first.
    if (HasRecordedResult(slot) && !again) {
        entry.What = NumberEntry::Kind::AskAgain;
        entry.Message = number + ": " + slot.Name + " has " + slot.Score + " already. Enter again replaces it";
        return entry;
    }
    entry.What = NumberEntry::Kind::Record;
    return entry;
}
