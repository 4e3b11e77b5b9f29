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
#include <QTemporaryFile>

#if defined(Q_OS_UNIX)
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

namespace textfile {

namespace {

// A replacement's temporary file is named after its file, with this mark
// and six characters drawn at random: "SquadPlayers.txt.kv-save-aB3xYz".
// Nobody types such a name, so the start-up cleanup removes only these.
const QString TemporaryMark = QStringLiteral(".kv-save-");

std::string Local(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

bool SyncFile(int handle)
{
#if defined(Q_OS_WIN)
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// The new content goes to a temporary file beside path, which is flushed,
// synced and renamed over it (under the bytes path's name has on disk, so a
// Windows-1252 name keeps them and no second file appears under the UTF-8
// name). The old file's permissions carry over; a new file is readable by
// all, writable by its owner.
void ReplaceThroughTemporary(const QString& path, const std::string& content)
{
    QTemporaryFile temp(path + TemporaryMark + QStringLiteral("XXXXXX"));
    if (!temp.open())
        throw IoError(OpenErrorText(path, true), Local(path));
#if defined(Q_OS_UNIX)
    const QByteArray disk = filenames::DiskPath(path);
    struct stat old {};
    if (::stat(disk.constData(), &old) == 0) {
        (void)::fchmod(temp.handle(), old.st_mode & 07777);
    } else {
        (void)::fchmod(temp.handle(), 0644); // a new file: as the usual mask leaves it
    }
#endif
    if (temp.write(content.data(), qint64(content.size())) != qint64(content.size()) || !temp.flush() ||
        !SyncFile(temp.handle()))
        throw IoError("Disk full", Local(path));
#if defined(Q_OS_UNIX)
    const bool replaced = std::rename(QFile::encodeName(temp.fileName()).constData(), disk.constData()) == 0;
#else
    temp.close();
    const bool replaced =
        ::MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(temp.fileName()).utf16()),
                      reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#endif
    if (!replaced)
        throw IoError("Access denied", Local(path));
    temp.setAutoRemove(false);
}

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
    ReplaceThroughTemporary(path, content);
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
    static const QRegularExpression temporary("^.+" + QRegularExpression::escape(TemporaryMark) +
                                              QStringLiteral("[A-Za-z0-9]{6}$"));
    std::vector<QString> removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!temporary.match(name).hasMatch() || !QFileInfo(dir.filePath(name)).isFile())
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed.push_back(name);
    }
    if (!removed.empty())
        durable::SyncFolder(QFileInfo(folder).absoluteFilePath());
    return removed;
}

} // namespace textfile
