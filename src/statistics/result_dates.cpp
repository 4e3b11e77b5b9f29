#include "statistics/results_matrix.h"

#include <QString>
#include <array>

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

// The orders of day (d), month (M) and year (y) to try: the locale's first.
std::vector<std::string> OrdersToTry(const QString& pattern)
{
    std::string localeOrder;
    for (const QChar c : pattern) {
        const char letter = char(c.unicode());
        if ((letter == 'd' || letter == 'M' || letter == 'y') && localeOrder.find(letter) == std::string::npos)
            localeOrder += letter;
    }
    std::vector<std::string> orders;
    if (localeOrder.size() == 3)
        orders.push_back(localeOrder);
    for (const char* order : {"dMy", "Mdy", "yMd"})
        if (order != localeOrder)
            orders.emplace_back(order);
    return orders;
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

QDate ResultDate(const std::string& text, const environment::LocaleFacts& locale, const QDate& today)
{
    const std::array<std::string, 3> parts = DateParts(text, locale.DateSeparator);
    if (parts[0].empty())
        return {};
    for (const std::string& order : OrdersToTry(locale.ShortDatePattern)) {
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
