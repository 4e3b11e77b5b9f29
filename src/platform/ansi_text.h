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

} // namespace ansi
