/*
 * Converts between Windows-1252 bytes and QString text, and between those bytes and UTF-8 by way
 * of a QString. FromAnsi looks up bytes 0x80 to 0x9F in HighControls and keeps every other byte as
 * its own code point. ByteOf is the reverse lookup that ToAnsi, IsAnsi and ByteOfCharacter share.
 */
#include "platform/ansi_text.h"

namespace ansi {
namespace {

// Characters of the bytes 0x80 to 0x9F.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool ByteOf(char16_t c, char& byte)
{
    // U+0080 to U+009F do not stand for their own byte here; they get a byte only where the table
    // lists them.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = char(c);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] == c) {
            byte = char(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

QString FromAnsi(const std::string& bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : char16_t(b)));
    }
    return text;
}

std::string ToAnsi(const QString& text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        // ByteOf leaves byte untouched when it fails, so the '?' stays.
        char byte = '?';
        ByteOf(c.unicode(), byte);
        bytes.push_back(byte);
    }
    return bytes;
}

bool IsAnsi(const QString& text)
{
    char byte = 0;
    for (const QChar c : text) {
        if (!ByteOf(c.unicode(), byte))
            return false;
    }
    return true;
}

bool ByteOfCharacter(char32_t character, char& byte)
{
    // Characters above U+FFFF are refused before the narrowing cast, which would otherwise wrap
    // them onto another code point.
    return character <= 0xFFFF && ByteOf(char16_t(character), byte);
}

std::string AnsiToUtf8(const std::string& bytes)
{
    return FromAnsi(bytes).toUtf8().toStdString();
}

std::string Utf8ToAnsi(const std::string& utf8)
{
    return ToAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

bool Utf8FitsAnsi(const std::string& utf8)
{
    // Pure ASCII fits without decoding; the first byte of 0x80 or more makes the whole text be
    // decoded and checked once.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return IsAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    return true;
}

} // namespace ansi
