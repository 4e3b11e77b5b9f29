#pragma once
// Texts and pure rules of start-up, shared with the tests.

#include "platform/os_facts.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

inline const QString UnzipMessage =
    "Please unzip the \"korvalindessetX_X.zip\" folder before running the Korvalindesset.\r"
    "To unzip: Right Click the zip file and click \"Extract All\".";

// The first line of the diagnostic log (seven characters).
inline const std::string LogBanner = "KVTRACE";

// The files without which the program does not start, in the order checked.
std::vector<std::string> RequiredFileNames();
// The program folder lies inside a compressed folder ("....zip/").
bool IsInsideZipFolder(const QString& programFolder);
// The name of the operating system for the log.
std::string OsNameFor(environment::OsFamily family, int major, int minor);
// The precision-counter entry of the log, without the section prefix and the
// final line end.
std::string PrecisionTimerLogEntry(bool available, std::int64_t frequency);
