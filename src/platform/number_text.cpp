/*
 * Implements the number conversions so that their text never depends on the C library's locale.
 * ReadInteger is the one scanner behind TryStrToInt, StrToInt and LeadingInt, which differ only in
 * how they treat trailing text and overflow: reject it, throw, or clamp and stop. LeadingReal
 * copies the readable prefix into a normalised string and hands it to from_chars. All output is
 * written by to_chars through PointFixed and PointScientific, so it always starts with a point;
 * Fixed and General then swap in the caller's separator.
 */
#include "platform/number_text.h"

#include "platform/errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

namespace numtext {

std::int64_t RoundHalfEven(double value)
{
    // The 9.0e18 bound keeps the cast below the int64 limit (about 9.22e18); NaN and both
    // infinities fail isfinite and throw too.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
        throw ConvertError("Invalid floating point operation");
    // nearbyint rounds in the current mode, which is to-nearest-even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

namespace {

// Reads an integer from text[pos]; returns false when no digit was read.
bool ReadInteger(const std::string& text, std::size_t& pos, std::int64_t& out, bool& overflow)
{
    // A sign is consumed even when no digit follows, so pos has moved past it when false is
    // returned.
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t value = 0;
    bool any = false;
    overflow = false;
    // A "$" starts hexadecimal digits; the accumulator is capped at 0xFFFFFFFF with overflow set,
    // so a long text cannot wrap the 64-bit value. "$FFFFFFFF" ends as -1 and "$80000000" as
    // -2147483648 once reread as a 32-bit pattern.
    if (pos < text.size() && text[pos] == '$') {
        ++pos;
        while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
            const char c = char(std::toupper(static_cast<unsigned char>(text[pos])));
            value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
            if (value > 0xFFFFFFFFLL)
                overflow = true, value = 0xFFFFFFFFLL;
            any = true;
            ++pos;
        }
        // Hexadecimal texts are read as 32-bit patterns.
        if (!overflow && value > std::numeric_limits<std::int32_t>::max())
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    } else {
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos] - '0');
            // The cap is one past the int32 maximum so that "-2147483648" survives negation and
            // still fits, while "2147483648" is caught below.
            if (value > 2147483648LL)
                overflow = true, value = 2147483648LL;
            any = true;
            ++pos;
        }
    }
    if (negative)
        value = -value;
    // The range is checked after the sign: "-2147483648" gives int32 min with no overflow, and
    // "2147483649" is already capped and flagged.
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        overflow = true;
    out = value;
    return any;
}

} // namespace

std::optional<std::int32_t> TryStrToInt(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::int64_t value = 0;
    bool overflow = false;
    // Only leading blanks are skipped, so a trailing blank fails the pos check: "12 " gives
    // nullopt, " 12" gives 12, and "+" alone reads no digit.
    if (!ReadInteger(text, pos, value, overflow) || overflow || pos != text.size())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(const std::string& text)
{
    if (auto value = TryStrToInt(text))
        return *value;
    throw ConvertError("'" + text + "' is not a valid integer value");
}

std::int32_t LeadingInt(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::int64_t value = 0;
    bool overflow = false;
    // The return value is ignored: with no digit the value stays 0, so "" and "abc" both give 0.
    ReadInteger(text, pos, value, overflow);
    // Overflow clamps by sign: "99999999999" gives 2147483647 and "-99999999999" gives
    // -2147483648; "$1FFFFFFFF" stays at the cap and gives the maximum.
    if (overflow)
        value = value < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

double LeadingReal(const std::string& text, bool commaIsPoint)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    // accepted holds only what from_chars should see: sign, digits, a ".", the fraction, and an
    // exponent that has digits.
    std::string accepted;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        accepted += text[pos++];
    bool digits = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        accepted += text[pos++], digits = true;
    // A comma counts as the point only when a digit follows, so with commaIsPoint "8,5" reads 8.5
    // but "8, 5" reads 8.
    const auto isPoint = [&](std::size_t at) {
        return at < text.size() && (text[at] == '.' || (commaIsPoint && text[at] == ',' && at + 1 < text.size() &&
                                                        std::isdigit(static_cast<unsigned char>(text[at + 1]))));
    };
    if (isPoint(pos)) {
        accepted += '.';
        ++pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            accepted += text[pos++], digits = true;
    }
    // Without a digit on either side of the point the text is unreadable: ".", "-" and "e5" all
    // give 0.
    if (!digits)
        return 0.0;
    // The exponent is added only when it has digits, so "3e" and "3e+" both read 3.
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        std::string exponent = "e";
        std::size_t p = pos + 1;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            exponent += text[p++];
        bool expDigits = false;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            exponent += text[p++], expDigits = true;
        if (expDigits)
            accepted += exponent;
    }
    // from_chars reads the point whatever the C library's locale says (Qt
    // sets that locale from LANG, and strtod would stop at "." under a
    // decimal-comma locale). It takes no "+".
    const bool negative = accepted[0] == '-';
    // from_chars takes no "+", so the sign is skipped here and applied again on return.
    const char* first = accepted.data() + ((accepted[0] == '+' || negative) ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, accepted.data() + accepted.size(), value);
    (void)end;
    // A negative exponent marks an underflow: "1e-400" gives 0 and "1e400" gives infinity.
    if (error == std::errc::result_out_of_range) {
        // Too large gives the infinity, too small zero, as strtod does.
        const auto e = accepted.find('e');
        const bool tiny = e != std::string::npos && accepted[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

namespace {

// The C library's printf follows the locale Qt took from LANG ("8,90" under
// de_DE); to_chars always writes a point.
std::string PointFixed(double value, int decimals)
{
    // The largest double has 309 digits before the point.
    std::string buffer(320 + std::size_t(std::max(decimals, 0)), '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    // The buffer is cut to what to_chars wrote, dropping the unused zero bytes.
    buffer.resize(std::size_t(result.ptr - buffer.data()));
    return buffer;
}

// d.ddd (decimals digits) and the decimal exponent of value, rounded once.
std::pair<std::string, int> PointScientific(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    // 3579545.0 with 14 decimals gives "3.57954500000000e+06", split into "3.57954500000000" and
    // 6.
    const std::string s(buffer, result.ptr); // d.ddde+xx
    const auto e = s.find('e');
    return {s.substr(0, e), std::atoi(s.c_str() + e + 1)};
}

} // namespace

std::string Scientific23(double value)
{
    // Non-finite values are right-aligned to the same 23 characters as the numbers.
    if (!std::isfinite(value))
        return std::string(value != value ? "                    Nan"
                                          : (value > 0 ? "                    Inf" : "                   -Inf"));
    // The magnitude is formatted and the sign written in front, so the mantissa always starts with
    // its single digit.
    const auto [mantissa, exponent] = PointScientific(std::fabs(value), 14);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string expText = std::to_string(magnitude);
    // The exponent is zero-padded to four digits: 6 becomes "0006".
    expText.insert(0, expText.size() < 4 ? 4 - expText.size() : 0, '0');
    return std::string(value < 0 ? "-" : " ") + mantissa + "E" + (exponent < 0 ? '-' : '+') + expText;
}

std::string FixedWidth(double value, int width, int decimals)
{
    std::string s = std::isfinite(value) ? PointFixed(value, decimals)
                                         : (value != value ? "nan"
                                            : value > 0    ? "inf"
                                                           : "-inf");
    // The width only pads and never cuts: FixedWidth(12.5, 3, 2) gives "12.50".
    if (int(s.size()) < width)
        s.insert(0, std::size_t(width) - s.size(), ' ');
    return s;
}

std::string Fixed(double value, int decimals, char decimalSeparator)
{
    // A width of 0 pads nothing, so the text is exactly the fixed form.
    std::string s = FixedWidth(value, 0, decimals);
    for (char& c : s)
        if (c == '.')
            c = decimalSeparator;
    return s;
}

std::string WithDecimalSeparator(std::string number, char decimalSeparator)
{
    for (char& c : number)
        if (c == '.' || c == ',')
            c = decimalSeparator;
    return number;
}

namespace {

void DropTrailingZeros(std::string& s)
{
    // Without a point the zeros are significant: "100" stays as it is.
    if (s.find('.') == std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
}

} // namespace

std::string General(double value, int precision, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";
    // The value is rounded once to precision significant digits, and the exponent of that rounding
    // picks the notation.
    auto [mantissa, exponent] = PointScientific(value, precision - 1);
    std::string out;
    // With precision 15, 1e20 has exponent 20 and gives "1E20", and 1.5e-7 has exponent -7 and
    // gives "1.5E-7".
    if (exponent >= precision || exponent < -5) {
        // Scientific: mantissa without trailing zeros, "E", exponent without
        // padding ("1E20", "1.5E-7").
        DropTrailingZeros(mantissa);
        out = mantissa + "E" + std::to_string(exponent);
    } else {
        // The decimals make the total significant digits equal to precision: 20 has exponent 1 and
        // gets 13 decimals, "20.0000000000000", which is trimmed to "20".
        out = PointFixed(value, std::max(0, precision - 1 - exponent));
        DropTrailingZeros(out);
    }
    for (char& c : out)
        if (c == '.')
            c = decimalSeparator;
    return out;
}

} // namespace numtext
