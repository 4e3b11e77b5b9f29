#pragma once
// Number conversions and formats of the platform: rounding, integer and real
// reading, and the written forms used by the diagnostic log and the screen.
//
// Every function here reads and writes the same text whatever the system's
// locale: a point, unless a separator is passed in. What a machine reads
// (files, CSV, the journal, the trace) is written with the point; what a
// person reads (the screen, a report) passes the locale's separator
// (environment::Locale().DecimalSeparator).

#include <cstdint>
#include <optional>
#include <string>

namespace numtext {

// Nearest integer, halves to the even neighbour. A value that is not finite
// or does not fit 64 bits throws ConvertError (never converted silently).
std::int64_t RoundHalfEven(double value);

// Integer of a whole text: optional leading blanks, optional sign, decimal
// digits or "$" and hexadecimal digits, nothing after; fits 32 bits.
// Throws ConvertError "'text' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
// The same without throwing.
std::optional<std::int32_t> TryStrToInt(const std::string& text);

// The integer at the start of a text: blanks, sign, digits (or $hex); reading
// stops at the first character that does not belong; empty gives 0.
std::int32_t LeadingInt(const std::string& text);

// The real at the start of a text: sign, digits, optional "." and fraction,
// optional exponent. Nothing readable gives 0. With commaIsPoint a ","
// followed by a digit is the decimal point too ("8,5" is 8.5). Never
// depends on the system's locale.
double LeadingReal(const std::string& text, bool commaIsPoint = false);

// Scientific form in 23 characters: sign or blank, a digit, ".", 14 digits,
// "E", exponent sign, four exponent digits (" 3.57954500000000E+0006").
std::string Scientific23(double value);

// Fixed notation with the given decimals, right-aligned in at least width
// characters (the w:d form). The decimal point is ".", whatever the locale.
std::string FixedWidth(double value, int width, int decimals);

// General number format: the shorter of fixed and scientific notation with at
// most `precision` significant digits, no trailing zeros, the given decimal
// separator (20 -> "20", 18.288f -> "18.2880001068115").
std::string General(double value, int precision = 15, char decimalSeparator = '.');

// Fixed notation with exactly `decimals` decimals and the given separator.
std::string Fixed(double value, int decimals, char decimalSeparator = '.');

// A number written for a machine ("45.20"), or as a comma system stores it
// ("45,20"), shown with the given separator: every "." and "," becomes it.
std::string WithDecimalSeparator(std::string number, char decimalSeparator);

} // namespace numtext
