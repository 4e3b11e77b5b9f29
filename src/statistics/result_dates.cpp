#include "statistics/results_matrix.h"

#include <QString>
#include <array>
#include <optional>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsDateSeparator(char c, char localeSeparator)
{
    return c == '/' || c == '.' || c == '-' || c == localeSeparator;
}

// The three digit runs of a date text; empty when it is not one.
std::array<std::string, 3> DateParts(const std::string& text, char localeSeparator)
{
    std::array<std::string, 3> parts;
    std::size_t part = 0;
    char separator = 0;
    for (char c : text) {
        if (IsDigit(c)) {
            parts[part] += c;
        } else if (IsDateSeparator(c, localeSeparator) && part < 2 && !parts[part].empty() &&
                   (separator == 0 || c == separator)) {
            separator = c;
            ++part;
        } else {
            return {};
        }
    }
    if (part != 2 || parts[2].empty())
        return {};
    return parts;
}

// The orders of day (d), month (M) and year (y) to try: a four-digit first
// part is a year; otherwise the file's order of day and month first, then
// the other one, then the year first.
std::vector<std::string> OrdersToTry(const std::array<std::string, 3>& parts, DayMonthOrder fileOrder)
{
    const std::string first = fileOrder == DayMonthOrder::MonthFirst ? "Mdy" : "dMy";
    const std::string second = fileOrder == DayMonthOrder::MonthFirst ? "dMy" : "Mdy";
    if (parts[0].size() > 2)
        return {"yMd"};
    return {first, second, "yMd"};
}

// A number above 12 in the first or second place of a date with its year
// last tells which of them is the day.
std::optional<DayMonthOrder> SettledOrder(const std::array<std::string, 3>& parts)
{
    if (parts[0].empty() || parts[0].size() > 2 || parts[1].size() > 2)
        return std::nullopt;
    const int first = std::stoi(parts[0]);
    const int second = std::stoi(parts[1]);
    if (first > 12 && first <= 31 && second >= 1 && second <= 12)
        return DayMonthOrder::DayFirst;
    if (second > 12 && second <= 31 && first >= 1 && first <= 12)
        return DayMonthOrder::MonthFirst;
    return std::nullopt;
}

int Year(const std::string& digits, const QDate& today)
{
    if (digits.size() == 4)
        return std::stoi(digits);
    if (digits.size() > 2)
        return 0;
    // The year within 80 years before and 19 after today.
    const int first = today.year() - 80;
    const int twoDigits = std::stoi(digits);
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

} // namespace

bool ValidDate(const std::string& text, char localeSeparator)
{
    return !DateParts(text, localeSeparator)[0].empty();
}

FileDateOrder DateOrderOfFile(const std::vector<std::string>& dateTexts, char localeSeparator)
{
    FileDateOrder found;
    for (const std::string& text : dateTexts) {
        const auto order = SettledOrder(DateParts(text, localeSeparator));
        if (order == DayMonthOrder::DayFirst)
            ++found.DayFirstDates;
        else if (order == DayMonthOrder::MonthFirst)
            ++found.MonthFirstDates;
    }
    // The program's own saves are day-first: that decides a tie, and a file
    // whose dates settle nothing.
    found.Order = found.MonthFirstDates > found.DayFirstDates ? DayMonthOrder::MonthFirst : DayMonthOrder::DayFirst;
    return found;
}

std::string DateOrderTraceLine(const FileDateOrder& order)
{
    if (order.DayFirstDates == 0 && order.MonthFirstDates == 0)
        return "DATES: no date settles which number is the day; read day first, as the program saves them";
    if (order.DayFirstDates > 0 && order.MonthFirstDates > 0)
        return "DATES: " + std::to_string(order.DayFirstDates) + " read only day first, " +
               std::to_string(order.MonthFirstDates) + " only month first; the others read " +
               (order.Order == DayMonthOrder::DayFirst ? "day first" : "month first");
    return {};
}

QDate ResultDate(const std::string& text, DayMonthOrder fileOrder, char localeSeparator, const QDate& today)
{
    const std::array<std::string, 3> parts = DateParts(text, localeSeparator);
    if (parts[0].empty())
        return {};
    for (const std::string& order : OrdersToTry(parts, fileOrder)) {
        int day = 0, month = 0, year = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            if (parts[i].size() > 4)
                return {};
            if (order[i] == 'd')
                day = parts[i].size() <= 2 ? std::stoi(parts[i]) : 0;
            else if (order[i] == 'M')
                month = parts[i].size() <= 2 ? std::stoi(parts[i]) : 0;
            else
                year = Year(parts[i], today);
        }
        const QDate date(year, month, day);
        if (year > 0 && date.isValid())
            return date;
    }
    return {};
}
