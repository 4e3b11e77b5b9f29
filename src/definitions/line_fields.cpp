/*
 * Splits a text line into fields at commas, semicolons and equals signs, keeping only the
 * characters of a kept set, and holds the small text helpers that the readers share.
 * SplitLineFields calls ReleaseLongLine first, so a table grown by one long line is shrunk before
 * it is reused. It then refills the table from 201 empty fields, grows it up to MaxLineFields and
 * trims every field at the end.
 */
#include "definitions/line_fields.h"

#include "platform/ansi_text.h"
#include "platform/utf8_text.h"

const std::string& LineFields::operator[](std::size_t i) const
{
    static const std::string empty;
    // The empty string is a function-local static, so the reference returned for an index past the
    // table stays valid after the call.
    return i < Field.size() ? Field[i] : empty;
}

KeptCharacters MakeKeptCharacters(std::string_view bytes)
{
    KeptCharacters kept;
    for (const char c : bytes)
        kept.set(static_cast<unsigned char>(c));
    return kept;
}

const KeptCharacters& LineKeptCharacters()
{
    static const KeptCharacters kept =
        MakeKeptCharacters(" '+-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\^_`abcdefghijklmnopqrstuvwxyz\x91\x92");
    return kept;
}

void SplitLineFields(LineFields& fields, const std::string& line)
{
    SplitLineFields(fields, line, LineKeptCharacters());
}

namespace {

// More than a real line of any of the program's files ever holds.
constexpr std::size_t LongLineFields = 4 * MinLineFields;
constexpr std::size_t LongLineBytes = 64 * 1024;

} // namespace

void ReleaseLongLine(LineFields& fields)
{
    std::size_t bytes = 0;
    for (const std::string& field : fields.Field)
        bytes += field.capacity();
    // Capacity is measured, not size, because cleared strings keep their buffers. A table grown to
    // 900 fields passes 804 (four times 201) and is replaced by a fresh table of 201 fields.
    if (fields.Field.capacity() > LongLineFields || bytes > LongLineBytes)
        fields.Field = std::vector<std::string>(MinLineFields);
}

bool KeepsCharacter(const KeptCharacters& kept, LettersBeyondAnsi beyond, char32_t character)
{
    char byte = 0;
    if (ansi::ByteOfCharacter(character, byte))
        return kept.test(static_cast<unsigned char>(byte));
    return beyond == LettersBeyondAnsi::Kept && (QChar::isLetter(character) || QChar::isMark(character));
}

void SplitLineFields(LineFields& fields, const std::string& line, const KeptCharacters& kept, LettersBeyondAnsi beyond)
{
    ReleaseLongLine(fields);
    fields.Field.assign(MinLineFields, std::string());
    std::size_t index = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ',' || c == ';' || c == '=') {
            ++index;
            // A line with more separators than the table has fields gets
            // more fields: nothing after the 200th separator is lost.
            if (index >= fields.Field.size() && index < MaxLineFields)
                fields.Field.emplace_back();
            continue;
        }
        char32_t character = 0;
        // ASCII bytes are taken one at a time. For any other byte, SequenceAt gives the length of
        // its UTF-8 sequence, and a length of 1 or less sends the byte alone to the byte test.
        const std::size_t length = static_cast<unsigned char>(c) < 0x80 ? 1 : utf8::SequenceAt(line, i, character);
        if (length <= 1) {
            // Past field 10000 the text is dropped but separators are still counted, so
            // LastFieldIndex can point past the table.
            if (index < MaxLineFields && kept.test(static_cast<unsigned char>(c)))
                fields.Field[index] += c;
            continue;
        }
        if (index < MaxLineFields && KeepsCharacter(kept, beyond, character))
            fields.Field[index].append(line, i, length);
        // Skips the remaining bytes of the sequence; the loop's increment adds the final one.
        i += length - 1;
    }
    fields.LastFieldIndex = index;
    for (std::string& field : fields.Field)
        field = TrimSpaces(field);
}

std::string TrimSpaces(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    // For "  ab ", first is 2 and last is 3, giving "ab".
    return text.substr(first, last - first + 1);
}

std::string FixWidth(const std::string& text, int width)
{
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    const std::size_t count = utf8::CharacterCount(text);
    // Width counts characters, not bytes: width 3 turns "héllo" into "hél" and "ab" into "ab ".
    if (count >= w)
        return utf8::FirstCharacters(text, w);
    return text + std::string(w - count, ' ');
}

std::string IntToText(std::int64_t n)
{
    return std::to_string(n);
}

namespace {

template <typename Char> constexpr Char UpperLetter(Char c)
{
    return c >= Char('a') && c <= Char('z') ? Char(c - 'a' + 'A') : c;
}

} // namespace

std::string UpperCase(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = UpperLetter(c);
    return result;
}

QString UpperCase(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = QChar(UpperLetter(c.unicode()));
    return result;
}
