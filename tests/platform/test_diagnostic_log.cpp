/*
 * Checks the trace log by the exact bytes it leaves on disk. Lines written before LogOpen or after
 * LogClose are dropped, LogWrite pieces join into one line that LogEndLine ends, and a log whose
 * writes start failing reports once through OnFailure and then stands closed.
 */
#include "platform/diagnostic_log.h"
#include "platform/errors.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

class TestDiagnosticLog : public QObject {
    Q_OBJECT
private slots:
    void linesAndSections()
    {
        QTemporaryDir dir;
        DiagnosticLog log;
        LogLine(log, "before the log is open: ignored");
        LogOpen(log, dir.filePath("test.txt"));
        LogWrite(log, "Stage 1");
        LogWrite(log, "   Interval 9.000");
        LogEndLine(log);
        LogSection(log);
        LogLine(log, "INTO Exit1Click");
        LogLine(log, LogFlag(true) + LogFlag(false));
        LogClose(log);
        LogLine(log, "after the close: ignored");
        // Each line ends in CR LF. The section mark shows up as LF CR LF CR with no line end of
        // its own. LogFlag gives the upper-case words, so true and false join to TRUEFALSE.
        QCOMPARE(ReadBytes(dir.filePath("test.txt")),
                 QByteArray("Stage 1   Interval 9.000\r\n\n\r\n\rINTO Exit1Click\r\nTRUEFALSE\r\n"));
    }

    // A log that can no longer be written reports it once, not at every
    // line, and never throws into the code that writes the trace.
    void failedWriteIsReportedOnce()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a file-size limit to make writes fail");
#else
        QTemporaryDir dir;
        DiagnosticLog log;
        LogOpen(log, dir.filePath("test.txt"));
        LogLine(log, "fits");
        // The current limits are kept so that the test can put them back.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        // A soft cap of 8 bytes still holds the 6 bytes of "fits" plus CR LF, but not the next
        // line.
        small.rlim_cur = 8;
        // Without this, going past the file-size cap would end the process with SIGXFSZ instead of
        // making the write fail.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QStringList reported;
        log.OnFailure = [&reported](const std::string& text) { reported << QString::fromStdString(text); };
        for (int i = 0; i < 5; ++i)
            LogLine(log, "a line that no longer fits in the file");
        // The cap is lifted before any check, because a failing QCOMPARE returns at once and would
        // leave it in place.
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported[0].startsWith("Disk full"));
        QVERIFY(!LogIsOpen(log));
#endif
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "test_diagnostic_log.moc"
