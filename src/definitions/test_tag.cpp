#include "definitions/test_tag.h"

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
    std::string tag;
    for (const char c : name)
        tag += (IsAsciiLetter(c) || IsAsciiDigit(c)) ? c : '_';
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
