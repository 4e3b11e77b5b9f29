#include "teams/players_file_text.h"

#include "platform/ansi_text.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"

#include <algorithm>

namespace {

const std::string ByteOrderMark = "\xEF\xBB\xBF";

bool HasHighByte(const std::string& line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Valid UTF-8 with at least one multi-byte character: pure ASCII is the same
// in both, and Windows-1252 text with letters beyond ASCII is almost never
// valid UTF-8.
bool LooksUtf8(const std::vector<std::string>& lines)
{
    bool multiByte = false;
    for (const std::string& line : lines) {
        if (!HasHighByte(line))
            continue;
        if (!utf8::IsValid(line))
            return false;
        multiByte = true;
    }
    return multiByte;
}

} // namespace

std::vector<std::string> PlayersLinesInUtf8(std::vector<std::string> lines)
{
    bool utf8 = false;
    if (!lines.empty() && lines[0].starts_with(ByteOrderMark)) {
        lines[0].erase(0, ByteOrderMark.size());
        utf8 = true;
    }
    utf8 = utf8 || LooksUtf8(lines);
    for (std::string& line : lines) {
        // A line of a marked file that is not UTF-8 was added by a program
        // that writes Windows-1252 only: it is read as such, nothing lost.
        if (HasHighByte(line) && !(utf8 && utf8::IsValid(line)))
            line = ansi::AnsiToUtf8(line);
    }
    return lines;
}

std::vector<std::string> ReadPlayersFileLines(const QString& path)
{
    return PlayersLinesInUtf8(textfile::ReadLines(path));
}

PlayersFileEncoding PlayersFileEncodingOf(const std::vector<std::string>& lines)
{
    const bool fits =
        std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return ansi::Utf8FitsAnsi(line); });
    return fits ? PlayersFileEncoding::Windows1252 : PlayersFileEncoding::Utf8WithMark;
}

std::string PlayersFileContent(const std::vector<std::string>& lines)
{
    if (PlayersFileEncodingOf(lines) == PlayersFileEncoding::Utf8WithMark)
        return ByteOrderMark + textfile::JoinLines(lines);
    std::vector<std::string> ansiLines;
    ansiLines.reserve(lines.size());
    for (const std::string& line : lines)
        ansiLines.push_back(HasHighByte(line) ? ansi::Utf8ToAnsi(line) : line);
    return textfile::JoinLines(ansiLines);
}
