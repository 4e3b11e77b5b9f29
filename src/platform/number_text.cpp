#include "platform/number_text.h"

#include "platform/errors.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace numtext {

std::int64_t RoundHalfEven(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
        throw ConvertError("Invalid floating point operation");
    // nearbyint rounds in the current mode, which is to-nearest-even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

namespace {

// Reads an integer from text[pos]; returns false when no digit was read.
bool ReadInteger(const std::string& text, std::size_t& pos, std::int64_t& out, bool& overflow)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t value = 0;
    bool any = false;
    overflow = false;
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
            if (value > 2147483648LL)
                overflow = true, value = 2147483648LL;
            any = true;
            ++pos;
        }
    }
    if (negative)
        value = -value;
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
    ReadInteger(text, pos, value, overflow);
    if (overflow)
        value = value < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

double LeadingReal(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::string accepted;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        accepted += text[pos++];
    bool digits = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        accepted += text[pos++], digits = true;
    if (pos < text.size() && text[pos] == '.') {
        accepted += text[pos++];
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            accepted += text[pos++], digits = true;
    }
    if (!digits)
        return 0.0;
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
    return std::strtod(accepted.c_str(), nullptr);
}

std::string Scientific23(double value)
{
    if (!std::isfinite(value))
        return std::string(value != value ? "                    Nan"
                                          : (value > 0 ? "                    Inf" : "                   -Inf"));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14E", std::fabs(value));
    std::string s(buffer); // d.ddddddddddddddE+xx
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e);
    const char sign = s[e + 1];
    int exponent = std::atoi(s.c_str() + e + 2);
    char expText[16];
    std::snprintf(expText, sizeof expText, "%04d", exponent);
    return std::string(value < 0 ? "-" : " ") + mantissa + "E" + sign + expText;
}

std::string FixedWidth(double value, int width, int decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

std::string Fixed(double value, int decimals, char decimalSeparator)
{
    std::string s = FixedWidth(value, 0, decimals);
    for (char& c : s)
        if (c == '.')
            c = decimalSeparator;
    return s;
}

std::string General(double value, int precision, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", precision - 1, value);
    const std::string sci(buffer);
    const int exponent = std::atoi(sci.c_str() + sci.find('E') + 1);
    std::string out;
    if (exponent >= precision || exponent < -5) {
        // Scientific: mantissa without trailing zeros, "E", exponent without
        // padding ("1E20", "1.5E-7").
        std::string mantissa = sci.substr(0, sci.find('E'));
        if (mantissa.find('.') != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0')
                mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == '.')
                mantissa.pop_back();
        }
        out = mantissa + "E" + std::to_string(exponent);
    } else {
        const int decimals = std::max(0, precision - 1 - exponent);
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        out = buffer;
        if (out.find('.') != std::string::npos) {
            while (!out.empty() && out.back() == '0')
                out.pop_back();
            if (!out.empty() && out.back() == '.')
                out.pop_back();
        }
    }
    for (char& c : out)
        if (c == '.')
            c = decimalSeparator;
    return out;
}

} // namespace numtext
