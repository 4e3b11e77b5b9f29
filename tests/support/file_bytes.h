#pragma once
// A file's bytes written or read whole, for tests that lay out files
// outside a program folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdio>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <ftw.h>
#endif

// Writes bytes as the whole file at path; fails the calling test when the
// file cannot be written.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The whole file at path, or "<missing>" when it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes bytes as the whole file whose path on disk is diskPath, given as
// the bytes the system is asked for: a name in Windows-1252 bytes, as a
// file copied from Windows has, can be laid out.
inline void WriteBytesAt(const QByteArray& diskPath, const QByteArray& bytes)
{
    std::FILE* file = std::fopen(diskPath.constData(), "wb");
    QVERIFY2(file, diskPath.constData());
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
    QCOMPARE(std::fclose(file), 0);
    QCOMPARE(written, std::size_t(bytes.size()));
}

// The whole file whose path on disk is diskPath, or "<missing>".
inline QByteArray ReadBytesAt(const QByteArray& diskPath)
{
    std::FILE* file = std::fopen(diskPath.constData(), "rb");
    if (!file)
        return "<missing>";
    QByteArray bytes;
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;)
        bytes.append(piece, qsizetype(got));
    std::fclose(file);
    return bytes;
}

#if defined(Q_OS_UNIX)
// The names of the entries of folder exactly as the disk holds them,
// sorted; "." and ".." left out.
inline QList<QByteArray> DiskNames(const QString& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes folder and all it holds, going by the bytes on disk, as it goes
// out of scope: a temporary folder holding names that are not UTF-8 (which
// Qt does not see) can then be removed. Declare it after the folder.
struct DiskTreeSweep {
    QString Folder;
    ~DiskTreeSweep()
    {
        ::nftw(
            QFile::encodeName(Folder).constData(),
            [](const char* path, const struct stat*, int, FTW*) {
                (void)std::remove(path); // whatever cannot go is left
                return 0;
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
};
#endif
