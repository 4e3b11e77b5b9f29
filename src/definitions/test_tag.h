#pragma once
// Which test a saved result came from.
//
// A saved result text is "stage:lap distance vo2", e.g. "9:4 1520 45.20".
// A result saved with a known script carries one more blank-separated word at
// its end, the test tag: the script file's name less ".txt", with every
// character other than an ASCII letter or digit turned into "_", e.g.
//
//     9:4 1520 45.20 Standard_Beeptest_Script
//
// The tag stays inside the result's own field (no comma, semicolon or equals
// sign), holds only characters that every players-file reader keeps, and
// never holds a date separator, so an old reader sees the same fields as
// before and a result without a tag reads exactly as it always did. Where
// the decimal separator is a comma, the tag follows the VO2's decimals in
// the field after the result text ("9:4 1520 45" then "20 Standard_...").

#include <string>

// The tag of the script file name (with or without folder and ".txt");
// empty for an empty name.
std::string TestTagOfScript(const std::string& scriptFileName);

// True when the word is a well-formed tag: not empty, ASCII letters, digits
// and "_" only, and at least one letter (so a number is never taken for one).
bool IsTestTag(const std::string& word);
