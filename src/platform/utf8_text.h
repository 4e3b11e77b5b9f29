#pragma once
// The program's texts in memory: UTF-8 bytes in a std::string. Names come
// in from the players files (Windows-1252 or UTF-8, players_file_text.h),
// the journal and the windows, and go out to the widgets, the files and the
// spotters' phones through here. The helpers count and cut by characters,
// never inside one; a byte that does not start a valid UTF-8 sequence
// counts as one character of its own.

#include <QString>
#include <string>

namespace utf8 {

// UTF-8 bytes to text, and back.
QString Text(const std::string& bytes);
std::string Bytes(const QString& text);

// The length in bytes of the valid UTF-8 sequence starting at `at`, and the
// character it holds in `character`; 0 when the bytes there are not one
// (a lone continuation byte, a cut or overlong sequence, a surrogate).
std::size_t SequenceAt(const std::string& text, std::size_t at, char32_t& character);

// True when every byte of text belongs to a valid UTF-8 sequence.
bool IsValid(const std::string& text);

// The number of characters of text.
std::size_t CharacterCount(const std::string& text);
// The first n characters of text (all of it when shorter).
std::string FirstCharacters(const std::string& text, std::size_t n);
// The last n characters of text (all of it when shorter).
std::string LastCharacters(const std::string& text, std::size_t n);
// Removes the last character of text (nothing when empty).
void DropLastCharacter(std::string& text);

} // namespace utf8
