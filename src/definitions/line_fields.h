#pragma once
// Splitting a line of the program's text files into fields, and the small
// text helpers shared by every reader and writer.

#include <QString>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MinLineFields = 201;
// Far more than any real line holds (a player line gains two or three fields
// per saved result); a line of separators cannot make the table huge.
inline constexpr std::size_t MaxLineFields = 10000;

// The fields of one line. Holds at least 201 fields (0 to 200) and grows
// when a line has more, up to 10000 fields, so no field of a real line is
// ever lost; what a line holds past its 10000th field is left out.
struct LineFields {
    std::vector<std::string> Field = std::vector<std::string>(MinLineFields);
    // Number of separators met in the last line split: the index of its
    // last field (past the table when the line had more than 10000).
    std::size_t LastFieldIndex = 0;

    // Field i; an index past the fields reads as an empty field.
    const std::string& operator[](std::size_t i) const;
    std::size_t Count() const { return Field.size(); }
};

// The bytes a splitter keeps; every other byte that is not a separator is
// dropped.
using KeptCharacters = std::bitset<256>;

// A set holding exactly the given bytes.
KeptCharacters MakeKeptCharacters(std::string_view bytes);

// The kept set of the main window's readers (scripts, players files): the
// blank, ' + - . / 0-9 : A-Z a-z \ ^ _ ` and the bytes 0x91 and 0x92.
const KeptCharacters& LineKeptCharacters();

// Gives back the memory an unusually long line took: the table becomes 201
// empty fields again when it holds more fields or more text than a real
// line needs. SplitLineFields does this first; a reader calls it when done.
void ReleaseLongLine(LineFields& fields);

// Fills fields from one line: kept characters are appended to the current
// field, "," ";" and "=" start the next field, every other character is
// dropped; then every field is trimmed of blanks. The fields are emptied
// (and shrunk back to 201) first.
//
// A line is read as UTF-8 (the program's texts, utf8_text.h): a character
// of several bytes is kept whole when its Windows-1252 byte is in the kept
// set; one that Windows-1252 lacks is kept when it is a letter (or an
// accent joined to one) and the reader keeps such letters. A byte that is
// not part of valid UTF-8 is tested as it is.
enum class LettersBeyondAnsi { Dropped, Kept };
void SplitLineFields(LineFields& fields, const std::string& line);
// The same rule with another set of kept characters.
void SplitLineFields(LineFields& fields, const std::string& line, const KeptCharacters& kept,
                     LettersBeyondAnsi beyond = LettersBeyondAnsi::Dropped);
// True when the splitter keeps the character.
bool KeepsCharacter(const KeptCharacters& kept, LettersBeyondAnsi beyond, char32_t character);

// The text without leading and trailing blanks (code 32 only).
std::string TrimSpaces(const std::string& text);
// Exactly width characters (of UTF-8 text): cut, or padded with blanks
// (empty for width <= 0).
std::string FixWidth(const std::string& text, int width);
// n in decimal, "-" when negative.
std::string IntToText(std::int64_t n);
// Letters a to z become A to Z; nothing else changes. The one upper-caser
// of the script language, for its lines and for file names.
std::string UpperCase(const std::string& text);
QString UpperCase(const QString& text);
inline std::string UpperCase(const char* text)
{
    return UpperCase(std::string(text));
}
// True when text contains what.
inline bool Contains(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}
