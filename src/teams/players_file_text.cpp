#include "teams/players_file_text.h"

#include "platform/ansi_text.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <QDir>
#include <QStringDecoder>

namespace {

const std::string ByteOrderMark = "\xEF\xBB\xBF";

// Valid UTF-8 with at least one multi-byte character: pure ASCII is the same
// in both, and Windows-1252 text with letters beyond ASCII is almost never
// valid UTF-8.
bool LooksUtf8(const std::vector<std::string>& lines)
{
    bool multiByte = false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (const std::string& line : lines) {
        for (const char c : line)
            multiByte = multiByte || static_cast<unsigned char>(c) >= 0x80;
        if (multiByte) {
            const QString decoded = decoder.decode(QByteArrayView(line.data(), qsizetype(line.size())));
            if (decoder.hasError())
                return false;
        }
    }
    return multiByte;
}

} // namespace

std::vector<std::string> PlayersLinesInAnsi(std::vector<std::string> lines, const QString& path)
{
    bool utf8 = false;
    if (!lines.empty() && lines[0].starts_with(ByteOrderMark)) {
        lines[0].erase(0, ByteOrderMark.size());
        utf8 = true;
    }
    if (!utf8 && !LooksUtf8(lines))
        return lines;
    for (std::string& line : lines) {
        const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        if (!ansi::IsAnsi(text)) {
            QString lacking;
            for (const QChar c : text) {
                if (!ansi::IsAnsi(QString(c)) && !lacking.contains(c))
                    lacking += c;
            }
            throw IoError("The file is saved as UTF-8 and holds characters a players file cannot keep (" +
                              lacking.toStdString() +
                              "). Change those names, or save the file as ANSI (Windows-1252) in your text editor",
                          QDir::toNativeSeparators(path).toStdString());
        }
        line = ansi::ToAnsi(text);
    }
    return lines;
}

std::vector<std::string> ReadPlayersFileLines(const QString& path)
{
    return PlayersLinesInAnsi(textfile::ReadLines(path), path);
}
