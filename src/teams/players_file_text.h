#pragma once
// Reading a players file's lines as the program keeps them: 8-bit text in
// Windows-1252. A file saved as UTF-8 by a modern text editor (it begins
// with the UTF-8 byte-order mark, or its bytes are valid UTF-8 holding at
// least one multi-byte character) is read as UTF-8 and handed on in
// Windows-1252, so "José Ruiz" reads as José Ruiz, never "JosÃ© Ruiz", and
// the next write of the file stores it in Windows-1252 like every other
// players file. A UTF-8 file holding a character Windows-1252 lacks is
// refused with an IoError naming it: its name would be written wrongly.

#include <QString>
#include <string>
#include <vector>

// The file's lines; throws IoError as textfile::ReadLines does, and as
// above.
std::vector<std::string> ReadPlayersFileLines(const QString& path);

// The same over lines already read (the first may start with the mark).
// Throws IoError (naming path) for a character Windows-1252 lacks.
std::vector<std::string> PlayersLinesInAnsi(std::vector<std::string> lines, const QString& path);
