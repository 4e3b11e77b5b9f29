#pragma once
// The operating system the program runs on, for the diagnostic log.

#include <string>

namespace environment {

enum class OsFamily { Win9x, WinNT, Other };
struct OsFacts {
    OsFamily Family = OsFamily::Other;
    int Major = 0;
    int Minor = 0;
    std::string OsFolder;     // the operating system's own folder
    std::string SystemFolder; // where the system keeps its programs
};
OsFacts QueryOs();

} // namespace environment
