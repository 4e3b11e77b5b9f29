// The trace keeps its lines but can never fill the disk: a long line is cut
// with a marker that says how much was left out, and the file stops at its
// cap with a last line saying so.

#include "platform/diagnostic_log.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

class TestLogBounds : public QObject {
    Q_OBJECT
private slots:
    void longLinesAreCut_data()
    {
        QTest::addColumn<QList<int>>("pieces"); // lengths of the writes making one line
        QTest::addColumn<int>("cut");           // characters left out; 0 when the line fits
        const int max = int(MaxLogLineChars);
        QTest::newRow("fits exactly") << QList<int>{max} << 0;
        QTest::newRow("one write too long") << QList<int>{max + 1} << 1;
        QTest::newRow("many short writes") << QList<int>{max / 2, max / 2, 10, 20} << 30;
        QTest::newRow("a 2 MB line") << QList<int>{2 * 1024 * 1024} << 2 * 1024 * 1024 - max;
    }
    void longLinesAreCut()
    {
        QFETCH(QList<int>, pieces);
        QFETCH(int, cut);
        QTemporaryDir dir;
        DiagnosticLog log;
        LogOpen(log, dir.filePath("test.txt"));
        for (const int n : pieces)
            LogWrite(log, std::string(std::size_t(n), 'x'));
        LogEndLine(log);
        LogLine(log, "next");
        LogClose(log);
        QByteArray expected(int(MaxLogLineChars), 'x');
        if (cut == 0)
            expected = QByteArray(std::accumulate(pieces.begin(), pieces.end(), 0), 'x');
        else
            expected += " ... [line cut: " + QByteArray::number(cut) + " more characters]";
        QCOMPARE(ReadBytes(dir.filePath("test.txt")), expected + "\r\nnext\r\n");
    }

    // However much is written, the file ends at the cap with the line that
    // says so; later writes are left out and nothing fails.
    void theFileStopsAtItsCap()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("test.txt");
        DiagnosticLog log;
        LogOpen(log, path);
        const std::string line(999, 'y');
        const std::uint64_t lines = MaxLogBytes / 1001 + 100;
        for (std::uint64_t i = 0; i < lines; ++i)
            LogLine(log, line);
        QVERIFY(LogIsOpen(log));
        LogLine(log, "after the cap");
        LogClose(log);
        const QByteArray content = ReadBytes(path);
        QVERIFY(quint64(content.size()) <= MaxLogBytes);
        QVERIFY(quint64(content.size()) > MaxLogBytes - 2000);
        QVERIFY(content.endsWith("\r\nTrace stopped: test.txt has reached its limit of 16 MB\r\n"));
        QCOMPARE(content.count("Trace stopped"), 1);
        QVERIFY(!content.contains("after the cap"));

        // A new start writes a new trace.
        LogOpen(log, path);
        LogLine(log, "fresh");
        LogClose(log);
        QCOMPARE(ReadBytes(path), QByteArray("fresh\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestLogBounds)
#include "test_log_bounds.moc"
