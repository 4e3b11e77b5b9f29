#include "platform/diagnostic_log.h"

#include "platform/errors.h"
#include "platform/text_file.h"

#include <algorithm>

DiagnosticLog::DiagnosticLog() = default;
DiagnosticLog::~DiagnosticLog() = default;

void LogOpen(DiagnosticLog& log, const QString& path)
{
    log.File.reset();
    log.LineChars = log.LineCut = 0;
    log.Bytes = 0;
    log.Full = false;
    log.File = std::make_unique<textfile::Writer>(path);
}

namespace {

// A failed write is reported once: the log is given up, so a trace that
// cannot be written (disk full) does not raise an error at every beep, and
// the loading, saving or run that wrote it goes on.
template <typename Operation> void Checked(DiagnosticLog& log, Operation operation)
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

// Room kept below the cap for the line that says the trace stops.
constexpr std::uint64_t LogStopReserve = 256;

// Writes text unless the file would pass its cap; at the cap the trace ends
// with one line saying so, and every later write is left out.
void WriteCapped(DiagnosticLog& log, const std::string& text)
{
    if (!log.File || log.Full)
        return;
    if (log.Bytes + text.size() + LogStopReserve > MaxLogBytes) {
        log.Full = true;
        const std::string last = "\r\nTrace stopped: test.txt has reached its limit of " +
                                 std::to_string(MaxLogBytes / (1024 * 1024)) + " MB\r\n";
        Checked(log, [&last](textfile::Writer& file) {
            file.Write(last);
            file.Flush();
        });
        return;
    }
    Checked(log, [&text](textfile::Writer& file) { file.Write(text); });
    log.Bytes += text.size();
}

} // namespace

void LogWrite(DiagnosticLog& log, const std::string& text)
{
    if (!log.File || log.Full)
        return;
    const std::size_t room = MaxLogLineChars - std::min(log.LineChars, MaxLogLineChars);
    if (text.size() <= room) {
        log.LineChars += text.size();
        WriteCapped(log, text);
        return;
    }
    log.LineCut += text.size() - room;
    log.LineChars += room;
    WriteCapped(log, text.substr(0, room));
}

void LogEndLine(DiagnosticLog& log)
{
    if (log.LineCut > 0)
        WriteCapped(log, " ... [line cut: " + std::to_string(log.LineCut) + " more characters]");
    log.LineChars = log.LineCut = 0;
    WriteCapped(log, "\r\n");
    if (!log.Full)
        Checked(log, [](textfile::Writer& file) { file.Flush(); });
}

void LogLine(DiagnosticLog& log, const std::string& text)
{
    LogWrite(log, text);
    LogEndLine(log);
}

void LogSection(DiagnosticLog& log)
{
    LogWrite(log, "\n\r\n\r");
}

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

bool LogIsOpen(const DiagnosticLog& log)
{
    return log.File != nullptr;
}
