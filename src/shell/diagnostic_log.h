#pragma once
// The diagnostic trace "test.txt": rewritten at every start, written line by
// line, closed at shutdown. Every write is checked and a failure throws
// IoError. Writes before the log is opened or after it was closed are
// ignored, so code that logs can run without a log (tests, shutdown). A
// write that fails throws once and gives the log up.

#include <QString>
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
};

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
inline std::string LogFlag(bool value) { return value ? "TRUE" : "FALSE"; }
