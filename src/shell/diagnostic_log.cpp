#include "shell/diagnostic_log.h"

#include "platform/text_file.h"

DiagnosticLog::DiagnosticLog() = default;
DiagnosticLog::~DiagnosticLog() = default;

void LogOpen(DiagnosticLog& log, const QString& path)
{
    log.File.reset();
    log.File = std::make_unique<textfile::Writer>(path);
}

void LogWrite(DiagnosticLog& log, const std::string& text)
{
    if (!log.File)
        return;
    log.File->Write(text);
}

void LogEndLine(DiagnosticLog& log)
{
    if (!log.File)
        return;
    log.File->Write("\r\n");
    log.File->Flush();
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
    file->Close();
}

bool LogIsOpen(const DiagnosticLog& log) { return log.File != nullptr; }
