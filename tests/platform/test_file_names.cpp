// Listing a folder, and files whose names stand on disk in Windows-1252
// bytes (as a file copied from a Windows machine keeps them): listed under
// their text, and every operation on that text reaches the same bytes.

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_names.h"
#include "platform/file_removal.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "support/file_bytes.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The listed text of the one-byte name that the tests write as raw bytes on disk.
const QString Cafe = QString::fromUtf8("Caf\u00e9Players.txt");

// Sorting makes each comparison independent of the order in which ListEntries returns names.
QStringList Sorted(const std::vector<QString>& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

// One value per data row of operationsKeepTheNameOnDisk. The data column carries it as an int.
enum class Operation { Replace, ReplaceUnderItsOwnName, ReplaceRenamed, Delete, MoveAside };

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void listEntriesMatchesSuffixInAnyCase()
    {
        QTemporaryDir dir;
        WriteBytes(dir.filePath("a.txt"), "");
        WriteBytes(dir.filePath("B.TXT"), "");
        WriteBytes(dir.filePath("c.txt.bak"), "");
        QDir(dir.path()).mkdir("folder.txt");
        // The suffix match ignores case and must be at the very end, so c.txt.bak is left out. A
        // folder is listed like a file. QStringList::sort is case-sensitive, so B.TXT sorts ahead
        // of a.txt.
        QCOMPARE(Sorted(filenames::ListEntries(dir.path(), ".txt")), (QStringList{"B.TXT", "a.txt", "folder.txt"}));
    }

    // A Windows-1252 name is listed as its text beside a UTF-8 one; where
    // the UTF-8 form of that text is there too, only that file is listed,
    // since the text leads to it.
    void windows1252NamesListed()
    {
#if defined(Q_OS_UNIX)
        QTemporaryDir dir;
        const DiskTreeSweep sweep{dir.path()};
        // Names are built as raw bytes so the test can create names that are not the UTF-8 form of
        // any QString path.
        const QByteArray folder = QFile::encodeName(dir.path()) + "/";
        WriteBytesAt(folder + "Caf\xE9Players.txt", "1252");
        WriteBytesAt(folder + "Cr\xC3\xA8mePlayers.txt", "utf-8");
        QCOMPARE(Sorted(filenames::ListEntries(dir.path(), ".txt")),
                 (QStringList{Cafe, QString::fromUtf8("Cr\u00e8mePlayers.txt")}));

        // The UTF-8 twin of the one-byte name: the listing stays the same two entries, and reading
        // through the text reaches this file, as its content shows.
        WriteBytesAt(folder + "Caf\xC3\xA9Players.txt", "utf-8 too");
        QCOMPARE(Sorted(filenames::ListEntries(dir.path(), ".txt")),
                 (QStringList{Cafe, QString::fromUtf8("Cr\u00e8mePlayers.txt")}));
        QCOMPARE(textfile::ReadLines(dir.filePath(Cafe)), std::vector<std::string>{"utf-8 too"});
#else
        QSKIP("file names are text on this system");
#endif
    }

    // Each operation, given the listed text, acts on the file under its
    // Windows-1252 bytes: no second file appears under the UTF-8 name.
    void operationsKeepTheNameOnDisk_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QByteArray>("content");
        // Each names column holds the raw names expected on disk afterwards. Content is what the
        // first of them must hold.
        QTest::newRow("replace") << int(Operation::Replace) << QList<QByteArray>{"Caf\xE9Players.txt"}
                                 << QByteArray("new\r\n");
        QTest::newRow("replace under its own name") << int(Operation::ReplaceUnderItsOwnName)
                                                    << QList<QByteArray>{"Caf\xE9Players.txt"} << QByteArray("new\r\n");
        // The new name differs only in case. The file must end up under the upper-case one-byte
        // form, with no UTF-8 copy beside it.
        QTest::newRow("replace renamed") << int(Operation::ReplaceRenamed) << QList<QByteArray>{"CAF\xC9Players.txt"}
                                         << QByteArray("new\r\n");
        QTest::newRow("delete") << int(Operation::Delete) << QList<QByteArray>{} << QByteArray();
        // Only the dated copy remains, still holding the old content.
        QTest::newRow("move aside") << int(Operation::MoveAside)
                                    << QList<QByteArray>{"Caf\xE9Players 2026-12-13 20-05-00.txt"}
                                    << QByteArray("old\r\n");
    }
    void operationsKeepTheNameOnDisk()
    {
#if defined(Q_OS_UNIX)
        QFETCH(int, operation);
        QFETCH(QList<QByteArray>, names);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const DiskTreeSweep sweep{dir.path()};
        const QByteArray folder = QFile::encodeName(dir.path()) + "/";
        WriteBytesAt(folder + "Caf\xE9Players.txt", "old\r\n");
        ::chmod((folder + "Caf\xE9Players.txt").constData(), 0640);
        const QString path = dir.filePath(Cafe);
        // Precondition: the listed text already reaches the one-byte file before any operation is
        // run.
        QVERIFY(filecheck::Exists(path));
        QVERIFY(filecheck::IsFile(path));

        QString aside;
        switch (Operation(operation)) {
        case Operation::Replace:
            textfile::SafeReplace(path, "new\r\n");
            break;
        case Operation::ReplaceUnderItsOwnName:
            textfile::SafeReplaceRenamed(path, path, "new\r\n");
            break;
        case Operation::ReplaceRenamed:
            textfile::SafeReplaceRenamed(path, dir.filePath(QString::fromUtf8("CAF\u00c9Players.txt")), "new\r\n");
            break;
        case Operation::Delete:
            textfile::Delete(path);
            break;
        case Operation::MoveAside:
            // The given time goes into the name before the suffix, in the form the expected name
            // shows.
            aside = textfile::MoveAsideDated(path, dir.path(), QDateTime(QDate(2026, 12, 13), QTime(20, 5)));
            QCOMPARE(aside, dir.filePath(QString::fromUtf8("Caf\u00e9Players 2026-12-13 20-05-00.txt")));
            // ReadLines drops the CR LF, so the stored old content reads back as the single line
            // "old".
            QCOMPARE(textfile::ReadLines(aside), std::vector<std::string>{"old"});
            break;
        }
        // Comparing the raw bytes on disk is what catches a second file made under the UTF-8 name.
        QCOMPARE(DiskNames(dir.path()), names);
        if (!names.isEmpty()) {
            QCOMPARE(ReadBytesAt(folder + names[0]), content);
            // A replaced file keeps who may read it.
            struct stat info {};
            QCOMPARE(::stat((folder + names[0]).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0640));
        }
        // The text still reaches a file only after the two in-place replacements. A rename to the
        // upper-case name, a delete or a move aside each leave nothing under it.
        QCOMPARE(filecheck::Exists(path), Operation(operation) == Operation::Replace ||
                                              Operation(operation) == Operation::ReplaceUnderItsOwnName);
#else
        QSKIP("file names are text on this system");
#endif
    }

    // A renamed file is never put over another one, whatever its bytes;
    // a link under a Windows-1252 name is seen as a link.
    void windows1252NamesRefusedOrSeenAsLinks()
    {
#if defined(Q_OS_UNIX)
        QTemporaryDir dir;
        const DiskTreeSweep sweep{dir.path()};
        const QByteArray folder = QFile::encodeName(dir.path()) + "/";
        WriteBytesAt(folder + "Caf\xE9Players.txt", "cafe\r\n");
        WriteBytesAt(folder + "Th\xE9Players.txt", "the\r\n");
        // The target name already exists, so the rename throws. Both files must keep their own
        // content.
        QVERIFY_THROWS_EXCEPTION(
            IoError, textfile::SafeReplaceRenamed(dir.filePath(Cafe),
                                                  dir.filePath(QString::fromUtf8("Th\u00e9Players.txt")), "new\r\n"));
        QCOMPARE(ReadBytesAt(folder + "Caf\xE9Players.txt"), QByteArray("cafe\r\n"));
        QCOMPARE(ReadBytesAt(folder + "Th\xE9Players.txt"), QByteArray("the\r\n"));

        // The link has a one-byte name and points at the one-byte target. IsLink must report the
        // link itself rather than follow it, while a plain file is not reported as a link.
        QCOMPARE(::symlink("Th\xE9Players.txt", (folder + "L\xE9oPlayers.txt").constData()), 0);
        QVERIFY(filecheck::IsLink(dir.filePath(QString::fromUtf8("L\u00e9oPlayers.txt"))));
        QVERIFY(!filecheck::IsLink(dir.filePath(Cafe)));
#else
        QSKIP("file names are text on this system");
#endif
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
