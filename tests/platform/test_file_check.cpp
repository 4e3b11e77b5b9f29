// Bad files in the program folder: every reader opens only a regular file of
// a sane size and refuses anything else with a message naming the file. A
// pipe must never block: if it did, this test would hang and fail by its
// time limit.

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/text_file.h"
#include "support/file_bytes.h"
#include "widgets/clip_player.h"
#include "widgets/glyph_button.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

enum class Bad { Fifo, DeviceLink, Folder, Sparse, DanglingLink };

// Makes the bad file at path; false when the platform cannot.
bool MakeBad(Bad kind, const QString& path, qint64 sparseBytes)
{
    switch (kind) {
    case Bad::Fifo:
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
        return false;
#endif
    case Bad::DeviceLink:
        return QFile::exists("/dev/zero") && QFile::link("/dev/zero", path);
    case Bad::Folder:
        return QDir().mkdir(path);
    case Bad::Sparse: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(sparseBytes);
    }
    case Bad::DanglingLink:
        return QFile::link(path + ".gone", path);
    }
    return false;
}

using ReadFn = std::function<void(const QString&)>;

ReadFn TextReader()
{
    return [](const QString& path) { textfile::ReadLines(path); };
}

ReadFn ClipReader()
{
    return [](const QString& path) {
        ClipPlayer clip;
        clip.SetFileName(path);
    };
}

ReadFn GlyphReader()
{
    return [](const QString& path) {
        TBitBtnWithColor button;
        button.LoadGlyph(path);
    };
}

// The error text of reading path, or "<read>" when it was read.
QString ErrorOf(const ReadFn& read, const QString& path)
{
    try {
        read(path);
    } catch (const IoError& e) {
        return QString::fromStdString(e.what());
    }
    return "<read>";
}

} // namespace

class TestFileCheck : public QObject {
    Q_OBJECT
private slots:
    void badFilesAreRefused_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("sparseBytes");
        QTest::addColumn<QString>("says");
        const qint64 overText = filecheck::MaxTextFileBytes + 1;
        for (const char* reader : {"script or players file", "rest clip", "glyph"}) {
            const QString r = reader;
            const qint64 over = r == "rest clip" ? 300LL * 1024 * 1024 : overText;
            auto row = [&](const char* what) { return (r + ": " + what).toUtf8(); };
            QTest::newRow(row("named pipe").constData()) << r << int(Bad::Fifo) << qint64(0) << "(a named pipe)";
            QTest::newRow(row("link to a device").constData())
                << r << int(Bad::DeviceLink) << qint64(0) << "(a device)";
            QTest::newRow(row("folder").constData()) << r << int(Bad::Folder) << qint64(0) << "(a folder)";
            QTest::newRow(row("oversize sparse file").constData()) << r << int(Bad::Sparse) << over << "too large";
            QTest::newRow(row("link to nothing").constData())
                << r << int(Bad::DanglingLink) << qint64(0) << "File not found";
        }
    }
    void badFilesAreRefused()
    {
        QFETCH(QString, reader);
        QFETCH(int, kind);
        QFETCH(qint64, sparseBytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("AAA Fifo Players.txt");
        if (!MakeBad(Bad(kind), path, sparseBytes))
            QSKIP("this platform cannot make that file");
        const ReadFn read = reader == "rest clip" ? ClipReader() : reader == "glyph" ? GlyphReader() : TextReader();
        const QString error = ErrorOf(read, path);
        QVERIFY2(error.contains(says), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    }

    // The size is told before a byte is read: a sparse 17 MB file is refused
    // by its size, with the size in the message.
    void oversizeNamesTheSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Huge Script.txt");
        QVERIFY(MakeBad(Bad::Sparse, path, 2LL * 1024 * 1024 * 1024));
        QCOMPARE(ErrorOf(TextReader(), path),
                 "The file is too large to be read (2.0 GB; at most 16.0 MB)\n" + QDir::toNativeSeparators(path));
    }

    // Below the caps a file is read whatever its shape; a link to a regular
    // file is followed.
    void largeButSaneFilesAreRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("lines");
        QTest::newRow("one 10 MB line") << QByteArray(10 * 1024 * 1024, 'x') << 1;
        QTest::newRow("the most line ends")
            << QByteArray(int(textfile::MaxTextLines), '\n') << int(textfile::MaxTextLines);
        QTest::newRow("CR LF counts once")
            << QByteArray("a\r\n").repeated(int(textfile::MaxTextLines)) << int(textfile::MaxTextLines);
    }
    void largeButSaneFilesAreRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, lines);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("real.txt"), content);
        QVERIFY(QFile::link(dir.filePath("real.txt"), dir.filePath("linked.txt")));
        QCOMPARE(int(textfile::ReadLines(dir.filePath("linked.txt")).size()), lines);
    }

    // 10 MB of line ends would cost a string per line: refused before any
    // line is built.
    void tooManyLinesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("one line end too many") << QByteArray(int(textfile::MaxTextLines) + 1, '\n');
        QTest::newRow("10 MB of line ends") << QByteArray(10 * 1024 * 1024, '\n');
        QTest::newRow("10 MB of CRs") << QByteArray(10 * 1024 * 1024, '\r');
    }
    void tooManyLinesAreRefused()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("TigersPlayers.txt");
        WriteBytes(path, content);
        const QString error = ErrorOf(TextReader(), path);
        QVERIFY2(error.startsWith("The file holds too many lines to be read"), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    }
};

QTEST_MAIN(TestFileCheck)
#include "test_file_check.moc"
