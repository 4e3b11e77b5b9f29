#pragma once
// The encoding of a players file, decided in this one place for every
// reader and writer.
//
// Reading: a file that begins with the UTF-8 byte-order mark is UTF-8; so
// is one whose bytes are valid UTF-8 holding at least one multi-byte
// character (a modern text editor's save without the mark). Any other file
// is Windows-1252, as the program has always written them; so is a line of
// a marked file that is not valid UTF-8 (added by an older program that
// writes Windows-1252 only). Either way the lines are handed on in UTF-8,
// the form the program keeps its texts in (platform/utf8_text.h).
//
// Writing: a team whose every line fits Windows-1252 is written in
// Windows-1252, byte for byte as it always was, so older readers of the
// file see no change. A team holding a character Windows-1252 lacks
// ("Łukasz", "Dvořák", "Ελένη", "Иван") is written as UTF-8 behind the
// byte-order mark, which tells every reader of this program the file's
// encoding; the choice is made again at every write, from the content.

#include <QString>
#include <string>
#include <vector>

enum class PlayersFileEncoding { Windows1252, Utf8WithMark };

// The file's lines in UTF-8; throws IoError as textfile::ReadLines does.
std::vector<std::string> ReadPlayersFileLines(const QString& path);

// The same over lines already read from a file (the first may start with
// the byte-order mark).
std::vector<std::string> PlayersLinesInUtf8(std::vector<std::string> lines);

// The encoding a players file holding these lines (UTF-8) is written in.
PlayersFileEncoding PlayersFileEncodingOf(const std::vector<std::string>& lines);

// The bytes of a players file holding these lines (UTF-8): each line ended
// by CR LF, in the encoding PlayersFileEncodingOf gives.
std::string PlayersFileContent(const std::vector<std::string>& lines);
