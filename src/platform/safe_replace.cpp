#include "platform/safe_replace.h"

#include "platform/durable_file.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_names.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#if defined(Q_OS_UNIX)
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace textfile {

namespace {

std::string Local(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

void WriteComplete(QSaveFile& file, const QString& path, const std::string& content)
{
    // Never fall back to writing in place: the old file must stay whole
    // until the new one is complete.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(OpenErrorText(path, true), Local(path));
    // QSaveFile::commit() does not look at a failure of its final flush
    // (Qt 6.4): flush here, so a short write never replaces the old file.
    if (file.write(content.data(), qint64(content.size())) != qint64(content.size()) || !file.flush()) {
        file.cancelWriting();
        throw IoError("Disk full", Local(path));
    }
}

#if defined(Q_OS_UNIX)
// QSaveFile names files in UTF-8 only: a file whose name stands on disk in
// Windows-1252 bytes is replaced the same way by hand, so that it keeps
// those bytes and no second file appears under the UTF-8 name.
void ReplaceUnderWindows1252Name(const QString& path, const std::string& content)
{
    const QByteArray disk = filenames::DiskPath(path);
    struct stat old {};
    const bool known = ::stat(disk.constData(), &old) == 0;
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw IoError("Access denied", Local(path));
    if (known)
        (void)::fchmod(temp.handle(), old.st_mode & 07777);
    if (temp.write(content.data(), qint64(content.size())) != qint64(content.size()) || !temp.flush() ||
        ::fsync(temp.handle()) != 0)
        throw IoError("Disk full", Local(path));
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), disk.constData()) != 0)
        throw IoError("Access denied", Local(path));
    temp.setAutoRemove(false);
}
#endif

// True when both paths reach one file (a name differing only in case, on a
// disk blind to case).
bool SameFile(const QString& a, const QString& b)
{
#if defined(Q_OS_UNIX)
    struct stat x {};
    struct stat y {};
    return ::stat(filenames::DiskPath(a).constData(), &x) == 0 && ::stat(filenames::DiskPath(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
#else
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
#endif
}

} // namespace

void SafeReplace(const QString& path, const std::string& content)
{
#if defined(Q_OS_UNIX)
    if (filenames::HasWindows1252Name(path)) {
        ReplaceUnderWindows1252Name(path, content);
        durable::SyncFolder(QFileInfo(path).absolutePath());
        return;
    }
#endif
    QSaveFile file(path);
    WriteComplete(file, path, content);
    if (!file.commit())
        throw IoError(file.error() == QFileDevice::WriteError ? "Disk full" : "Access denied", Local(path));
    // The rename is on the disk before anything that relies on it.
    durable::SyncFolder(QFileInfo(path).absolutePath());
}

void SafeReplaceRenamed(const QString& oldPath, const QString& newPath, const std::string& content)
{
    const QFileInfo oldInfo(oldPath);
    const QFileInfo newInfo(newPath);
    if (oldInfo.absoluteFilePath() == newInfo.absoluteFilePath()) {
        SafeReplace(oldPath, content);
        return;
    }
    // A different name that already exists is another team's file, unless
    // it is the same file reached through a name differing only in case.
    const bool oldExists = filecheck::Exists(oldPath);
    const bool newExists = filecheck::Exists(newPath);
    if (newExists && !(oldExists && SameFile(oldPath, newPath)))
        throw IoError("File exists", Local(newPath));
    if (!oldExists) {
        SafeReplace(newPath, content);
        return;
    }
    // The file is renamed first, in one step, and then replaced: whenever
    // the program dies, one file holds the team, under one name or the other.
    if (!filenames::Rename(oldPath, newPath))
        throw IoError("Access denied", Local(oldPath));
    durable::SyncFolder(newInfo.absolutePath());
    try {
        SafeReplace(newPath, content);
    } catch (const IoError&) {
        if (filenames::Rename(newPath, oldPath))
            durable::SyncFolder(oldInfo.absolutePath());
        throw;
    }
}

std::vector<QString> RemoveStaleTemporaries(const QString& folder)
{
    static const QRegularExpression temporary(QStringLiteral("^.+\\.txt\\.[A-Za-z0-9]{6}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<QString> removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!temporary.match(name).hasMatch() || !QFileInfo(dir.filePath(name)).isFile())
            continue;
        // The six characters are drawn at random from letters of both cases
        // and digits; a name like "notes.txt.backup" is a coach's own file.
        const QString tail = name.right(6);
        const bool looksDrawn =
            tail.contains(QRegularExpression("[0-9]")) ||
            (tail.contains(QRegularExpression("[a-z]")) && tail.contains(QRegularExpression("[A-Z]")));
        if (!looksDrawn)
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed.push_back(name);
    }
    if (!removed.empty())
        durable::SyncFolder(QFileInfo(folder).absoluteFilePath());
    return removed;
}

} // namespace textfile
