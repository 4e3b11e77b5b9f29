#include "shell/diagnostic_log.h"

#include "platform/errors.h"
#include "platform/text_file.h"

DiagnosticLog::DiagnosticLog() = default;
DiagnosticLog::~DiagnosticLog() = default;

void LogOpen(DiagnosticLog& log, const QString& path)
{
    log.File.reset();
    log.File = std::make_unique<textfile::Writer>(path);
}

namespace {

// A failed write is reported once: the log is given up, so a trace that
// cannot be written (disk full) does not raise an error at every beep, and
// the loading, saving or run that wrote it goes on.
template <typename Operation>
void Checked(DiagnosticLog& log, Operation operation)
{
    if (!log.File)
        return;
    try {
        operation(*log.File);
    } catch (const IoError& error) {
        log.File.reset();
        if (log.OnFailure)
            log.OnFailure(error.what());
    }
}

}  // namespace

void LogWrite(DiagnosticLog& log, const std::string& text)
{
    Checked(log, [&text](textfile::Writer& file) { file.Write(text); });
}

void LogEndLine(DiagnosticLog& log)
{
    Checked(log, [](textfile::Writer& file) {
        file.Write("\r\n");
        file.Flush();
    });
}

void LogLine(DiagnosticLog& log, const std::string& text)
{
    LogWrite(log, text);
    LogEndLine(log);
}

void LogSection(DiagnosticLog& log) { LogWrite(log, "\n\r\n\r"); }

void LogClose(DiagnosticLog& log)
{
    if (!log.File)
        return;
    auto file = std::move(log.File);
    try {
        file->Close();
    } catch (const IoError& error) {
        if (log.OnFailure)
            log.OnFailure(error.what());
    }
}

bool LogIsOpen(const DiagnosticLog& log) { return log.File != nullptr; }
