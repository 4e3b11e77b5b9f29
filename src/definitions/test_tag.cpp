#include "definitions/test_tag.h"

#include "platform/utf8_text.h"

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string TestTagOfScript(const std::string& scriptFileName)
{
    std::string name = scriptFileName;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::string ext = ".txt";
    if (name.size() >= ext.size()) {
        std::string tail = name.substr(name.size() - ext.size());
        for (char& c : tail)
            c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (tail == ext)
            name.erase(name.size() - ext.size());
    }
    // One "_" per character that is not an ASCII letter or digit, however
    // many bytes it takes, so a tag is the same from the name in UTF-8 as
    // from the Windows-1252 name it was once made of.
    std::string tag;
    for (std::size_t at = 0; at < name.size();) {
        const char c = name[at];
        char32_t character = 0;
        const std::size_t length = utf8::SequenceAt(name, at, character);
        tag += (IsAsciiLetter(c) || IsAsciiDigit(c)) ? c : '_';
        at += length == 0 ? 1 : length;
    }
    return tag;
}

bool IsTestTag(const std::string& word)
{
    bool letter = false;
    for (const char c : word) {
        if (IsAsciiLetter(c))
            letter = true;
        else if (!IsAsciiDigit(c) && c != '_')
            return false;
    }
    return letter;
}
