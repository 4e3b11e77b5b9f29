// What reading a large but accepted file costs: the peak memory of reading
// each 10 MB case as a script (lines, keyword lines, programme), and what
// stays held afterwards. Each case runs in a child process of its own so
// its peak is its own.

#include "definitions/line_fields.h"
#include "definitions/programme.h"
#include "definitions/script_reader.h"
#include "platform/diagnostic_log.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// 10 MiB, 10485760 bytes, the size of every fixed-size case; the REPEAT case is built from its own
// count instead.
constexpr int Size = 10 * 1024 * 1024;

// Make runs inside RunCase, so building the input happens in the same process whose memory is
// measured.
struct Case {
    const char* Name;
    std::function<QByteArray()> Make;
};

// Resident memory now and at its peak, in MB (Linux).
std::pair<double, double> MemoryMb()
{
    // The VmRSS and VmHWM lines give the current and peak resident memory in kB; where the file
    // cannot be opened, both stay 0.
    QFile status("/proc/self/status");
    double rss = 0, hwm = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
            if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return {rss, hwm};
}

void RunCase(const Case& c)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    {
        // The inner scope closes the file, so all its bytes are written out before the reader
        // opens it.
        QFile file(folder + "Big Script.txt");
        file.open(QIODevice::WriteOnly);
        file.write(c.Make());
    }
    // The baseline is taken after the file is written, but the peak is the whole process's
    // high-water mark, so a high peak from building the input still counts in "peak +".
    const auto [before, startPeak] = MemoryMb();
    QElapsedTimer timer;
    timer.start();
    ScriptSettings settings;
    ScriptKeywordTable table;
    BuildScriptKeywordTable(table, settings);
    LineFields fields;
    DiagnosticLog log;
    LogOpen(log, folder + "test.txt");
    TestProgramme programme;
    QString outcome = "read";
    // A rejected file prints its error as the outcome instead of "read"; exceptions of other types
    // are not caught here.
    try {
        Read_ScriptFile(table, fields, log, folder, "Big Script.txt");
        ReadTestProgramme(programme, log, folder, "Big Script.txt");
    } catch (const IoError& e) {
        outcome = QString::fromStdString(e.Text());
    } catch (const ConvertError& e) {
        outcome = e.what();
    }
    LogClose(log);
    const auto [after, peak] = MemoryMb();
    std::printf("%-28s %8.0f ms  peak +%6.1f MB  held after +%5.1f MB  log %5.1f MB  %s\n", c.Name,
                double(timer.elapsed()), peak - before, after - before,
                double(QFile(folder + "test.txt").size()) / (1024.0 * 1024.0), qPrintable(outcome.left(60)));
    // The flush is needed because the child leaves through _exit, which does not flush stdio
    // buffers.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::vector<Case> cases = {
        {"one 10 MB line", [] { return QByteArray(Size, 'x'); }},
        {"one 10 MB line of ';'", [] { return QByteArray(Size, ';'); }},
        {"100000 lines of 104 bytes", [] { return (QByteArray(102, 'y') + "\r\n").repeated(100000); }},
        {"10 MB of line ends", [] { return QByteArray(Size, '\n'); }},
        {"REPEAT 1001, 1 MB of words",
         [] { return "REPEAT 1001" + QByteArray(" RUN 1 REST 2").repeated(1024 * 1024 / 12) + "\r\n"; }},
    };
    std::printf("each case read as a chosen script (keyword lines, then the programme)\n");
    std::fflush(stdout);
    for (const Case& c : cases) {
#ifdef Q_OS_UNIX
        // Each case runs in a child of its own, so one case's allocations never raise the next
        // case's figures.
        const pid_t child = fork();
        if (child == 0) {
            RunCase(c);
            _exit(0);
        }
        int status = 0;
        // Waiting here makes the cases run one after another; the child's exit status is not
        // looked at.
        waitpid(child, &status, 0);
#else
        // Without fork, every case shares one process, so a later case's peak can include an
        // earlier case's peak.
        RunCase(c);
#endif
    }
    return 0;
}
