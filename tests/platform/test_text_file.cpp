/*
 * Checks the text file layer: reading lines with any of the three line ends, passing eight-bit
 * bytes through unchanged, the error text given for a missing file or folder, and replacing a
 * file's content whole. Each test works in its own temporary folder, so leftovers can be counted
 * by listing that folder. A failed replace must leave the old file in place and no stray files
 * behind.
 */
#include "platform/errors.h"
#include "platform/file_removal.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        // A lone CR ends a line just as CR LF and LF do, so "a\rb\r" still gives two lines.
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // Empty lines between others are kept, and a CR LF pair counts as one line end rather than
        // two.
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "", "", "b"};
        QTest::newRow("blank line is a line") << QByteArray("   \r\n") << QStringList{"   "};
        // An empty file gives no lines at all, not one empty line.
        QTest::newRow("empty file") << QByteArray("") << QStringList{};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.txt");
        WriteBytes(path, bytes);
        const auto read = textfile::ReadLines(path);
        QStringList got;
        for (const auto& line : read)
            got << QString::fromStdString(line);
        QCOMPARE(got, lines);
    }

    void eightBitBytesKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.txt");
        // The bytes above 127 must come back exactly as written, with nothing decoded or replaced
        // on the way in or out.
        const QByteArray bytes("Ren\xe9\x92s\r\n");
        WriteBytes(path, bytes);
        textfile::Reader reader(path);
        QCOMPARE(reader.ReadLine(), std::string("Ren\xe9\x92s"));
        QVERIFY(reader.Eof());
        {
            textfile::Writer writer(dir.filePath("y.txt"));
            writer.WriteLine("Ren\xe9\x92s");
            // The file is closed before its bytes are read back, so the comparison sees everything
            // written; the expected trailing CR LF shows that WriteLine ends each line with it.
            writer.Close();
        }
        QCOMPARE(ReadBytes(dir.filePath("y.txt")), bytes);
    }

    void openErrors()
    {
        QTemporaryDir dir;
        try {
            textfile::ReadLines(dir.filePath("missing.txt"));
            QFAIL("no error");
        } catch (const IoError& e) {
            // The error text tells a missing file apart from a missing folder.
            QCOMPARE(QString::fromStdString(e.Text()), QString("File not found"));
        }
        try {
            textfile::Writer writer(dir.filePath("no/such/folder/x.txt"));
            QFAIL("no error");
        } catch (const IoError& e) {
            QCOMPARE(QString::fromStdString(e.Text()), QString("Path not found"));
        }
        // Deleting a file that is not there raises an error instead of passing silently.
        QVERIFY_THROWS_EXCEPTION(IoError, textfile::Delete(dir.filePath("missing.txt")));
    }

    void safeReplaceWritesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TigersPlayers.txt");
        WriteBytes(path, "old\r\n");
        textfile::SafeReplace(path, "new\r\n");
        QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
        // Only the one file remains, so no temporary copy is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"TigersPlayers.txt"});
    }

    void safeReplaceFailureKeepsOldFile()
    {
        // A folder standing where the file is: the new content cannot take
        // its place, and nothing else may change.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("LionsPlayers.txt");
        QVERIFY_THROWS_EXCEPTION(IoError, textfile::SafeReplace(dir.filePath("LionsPlayers.txt"), "x\r\n"));
        QVERIFY(QFileInfo(dir.filePath("LionsPlayers.txt")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }

    void renamedReplace()
    {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("TigersPlayers.txt");
        const QString newPath = dir.filePath("LionsPlayers.txt");
        WriteBytes(oldPath, "old\r\n");
        // The new content lands under the new name and the old name is gone.
        textfile::SafeReplaceRenamed(oldPath, newPath, "new\r\n");
        QVERIFY(!QFile::exists(oldPath));
        QCOMPARE(ReadBytes(newPath), QByteArray("new\r\n"));

        // Never over another file.
        const QString other = dir.filePath("BearsPlayers.txt");
        WriteBytes(other, "bears\r\n");
        QVERIFY_THROWS_EXCEPTION(IoError, textfile::SafeReplaceRenamed(newPath, other, "lions\r\n"));
        // The refused rename leaves both the other file and the source file as they were.
        QCOMPARE(ReadBytes(other), QByteArray("bears\r\n"));
        QCOMPARE(ReadBytes(newPath), QByteArray("new\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
