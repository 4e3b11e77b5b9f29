#pragma once
// The bridge between the 8-bit Windows-1252 texts of the players files and
// the QStrings of the widgets.

#include <QString>
#include <string>

namespace ansi {

// Windows-1252 bytes to text; the five unassigned bytes map to the control
// characters of the same code, as Windows maps them.
QString FromAnsi(const std::string& bytes);
// Text to Windows-1252 bytes; a character the code page lacks becomes "?".
std::string ToAnsi(const QString& text);
// True when every character of text has a Windows-1252 byte.
bool IsAnsi(const QString& text);
// The Windows-1252 byte of one character; false when the code page lacks it.
bool ByteOfCharacter(char32_t character, char& byte);

// The same between Windows-1252 bytes and the UTF-8 bytes the program
// keeps its texts in (utf8_text.h).
std::string AnsiToUtf8(const std::string& bytes);
std::string Utf8ToAnsi(const std::string& utf8);
bool Utf8FitsAnsi(const std::string& utf8);

} // namespace ansi
