#pragma once
// The diagnostic trace "test.txt": rewritten at every start, written line by
// line, closed at shutdown. Writes before the log is opened or after it was
// closed are ignored, so code that logs can run without a log (tests,
// shutdown). A write that fails gives the log up and tells OnFailure once;
// it never interrupts the loading, saving or run that was tracing.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace textfile {
class Writer;
}

struct DiagnosticLog {
    std::unique_ptr<textfile::Writer> File;
    // Told the error's text when a write fails; may be empty.
    std::function<void(const std::string&)> OnFailure;
    DiagnosticLog();
    ~DiagnosticLog();

    // The trace is bounded: a line is cut after MaxLogLineChars characters
    // (its end tells how many were left out) and the file stops at
    // MaxLogBytes with a last line saying so.
    std::size_t LineChars = 0; // characters of the current line written
    std::size_t LineCut = 0;   // characters of the current line left out
    std::uint64_t Bytes = 0;   // bytes written since the log was opened
    bool Full = false;         // the cap was reached: nothing more is written
};

inline constexpr std::size_t MaxLogLineChars = 1000;
inline constexpr std::uint64_t MaxLogBytes = 16ULL * 1024 * 1024;

// Creates or truncates the log file and keeps it open; throws IoError.
void LogOpen(DiagnosticLog& log, const QString& path);
// Appends text to the current line.
void LogWrite(DiagnosticLog& log, const std::string& text);
// Ends the current line (CR LF).
void LogEndLine(DiagnosticLog& log);
// Text and end of line.
void LogLine(DiagnosticLog& log, const std::string& text);
// The section prefix that sets an entry apart: LF CR written twice.
void LogSection(DiagnosticLog& log);
void LogClose(DiagnosticLog& log);
bool LogIsOpen(const DiagnosticLog& log);

// "TRUE" or "FALSE".
inline std::string LogFlag(bool value)
{
    return value ? "TRUE" : "FALSE";
}
