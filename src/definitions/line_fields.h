#pragma once
// Splitting a line of the program's text files into fields, and the small
// text helpers shared by every reader and writer.

#include <cstdint>
#include <string>
#include <vector>

// The fields of one line. Holds at least 201 fields (0 to 200) and grows
// when a line has more, so no field of a long line is ever lost.
struct LineFields {
    std::vector<std::string> Field = std::vector<std::string>(201);
    const std::string& operator[](std::size_t i) const;
    std::size_t Count() const { return Field.size(); }
};

inline constexpr std::size_t MinLineFields = 201;

// Fills fields from one line: kept characters are appended to the current
// field, "," ";" and "=" start the next field, every other character is
// dropped; then every field is trimmed of blanks.
void SplitLineFields(LineFields& fields, const std::string& line);

// The text without leading and trailing blanks (code 32 only).
std::string TrimSpaces(const std::string& text);
// Exactly width characters: cut, or padded with blanks.
std::string FixWidth(const std::string& text, int width);
// n in decimal, "-" when negative.
std::string IntToText(std::int64_t n);
// Letters a to z become A to Z; nothing else changes.
std::string UpperCase(const std::string& text);
// True when text contains what.
inline bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
