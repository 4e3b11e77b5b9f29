/*
 * Converts between QString and UTF-8 bytes, and counts and cuts byte strings by characters.
 * SequenceAt decodes one strictly valid sequence. IsValid needs every position to decode, while
 * the counting helpers step through CharacterAt, which treats an undecodable byte as a one-byte
 * character, so they never fail.
 */
#include "platform/utf8_text.h"

namespace utf8 {

QString Text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::string Bytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The caller must keep at below text.size(), since byte(at) is read unchecked; for example, E2 82
// AC builds ((2<<6)|0x02)<<6|0x2C = 0x20AC with length 3.
std::size_t SequenceAt(const std::string& text, std::size_t at, char32_t& character)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Compared as a difference so that at plus length cannot overflow; a sequence cut off by the
    // end of the text is refused.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Rejects overlong forms that the E0 and F0 leads allow, values above U+10FFFF and surrogates.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return length;
}

namespace {

// The length of the character at `at`: its sequence, or the lone byte.
std::size_t CharacterAt(const std::string& text, std::size_t at)
{
    char32_t character = 0;
    const std::size_t length = SequenceAt(text, at, character);
    return length == 0 ? 1 : length;
}

} // namespace

bool IsValid(const std::string& text)
{
    char32_t character = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at, character);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterAt(text, at))
        ++count;
    return count;
}

std::string FirstCharacters(const std::string& text, std::size_t n)
{
    std::size_t at = 0;
    for (std::size_t taken = 0; taken < n && at < text.size(); ++taken)
        at += CharacterAt(text, at);
    return text.substr(0, at);
}

std::string LastCharacters(const std::string& text, std::size_t n)
{
    const std::size_t count = CharacterCount(text);
    if (n >= count)
        return text;
    // Cuts at the byte length of the first count minus n characters, so the split lands on the
    // same boundary the counting used.
    return text.substr(FirstCharacters(text, count - n).size());
}

void DropLastCharacter(std::string& text)
{
    if (text.empty())
        return;
    // Non-empty text has at least one character, so count minus 1 cannot wrap.
    text.resize(FirstCharacters(text, CharacterCount(text) - 1).size());
}

} // namespace utf8
