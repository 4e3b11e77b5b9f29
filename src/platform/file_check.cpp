/*
 * Checks that a path names a regular file within a byte limit and reads it; otherwise it throws
 * IoError with a short reason and the native path. On Unix the checks use stat and open on the
 * name from filenames::DiskPath, and elsewhere QFileInfo and QFile. ReadRegularFile checks the
 * path, opens it, and on Unix checks the open handle again. It then reads in 64 KB pieces up to
 * one byte past the cap, so a final size check catches an oversized or growing file.
 */
#include "platform/file_check.h"

#include "platform/errors.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filecheck {

namespace {

std::string Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

[[noreturn]] void Refuse(const QString& path, const QString& why)
{
    throw IoError(why.toStdString(), Native(path));
}

QString NotAFile(const char* kind)
{
    return QStringLiteral("This is not a file that can be read (") + QLatin1String(kind) + QStringLiteral(")");
}

void RequireSize(const QString& path, qint64 size, qint64 maxBytes)
{
    // A size equal to the cap passes; one byte more, such as 65537 against 65536, is refused.
    if (size > maxBytes)
        Refuse(path, QStringLiteral("The file is too large to be read (") + SizeText(size) +
                         QStringLiteral("; at most ") + SizeText(maxBytes) + QStringLiteral(")"));
}

#ifdef Q_OS_UNIX
// What the mode names, for the message; nothing for a regular file.
const char* SpecialKind(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

void RequireRegular(const QString& path, const struct stat& info, qint64 maxBytes)
{
    if (const char* kind = SpecialKind(info.st_mode))
        Refuse(path, NotAFile(kind));
    RequireSize(path, qint64(info.st_size), maxBytes);
}
#endif

} // namespace

QString SizeText(qint64 bytes)
{
    constexpr double kb = 1024.0;
    // Binary units with one decimal are used: 1023 gives "1023 bytes" and 1536 gives "1.5 KB".
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / kb, 'f', 1) + QStringLiteral(" KB");
    if (bytes < 1024LL * 1024 * 1024)
        return QString::number(double(bytes) / (kb * kb), 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(bytes) / (kb * kb * kb), 'f', 1) + QStringLiteral(" GB");
}

bool IsLink(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    // lstat looks at the link itself, whereas stat in IsFile and Exists follows it.
    return ::lstat(filenames::DiskPath(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
#else
    return QFileInfo(path).isSymLink();
#endif
}

bool IsFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    // A link to a regular file counts as a file, because stat follows links.
    return ::stat(filenames::DiskPath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
#else
    return QFileInfo(path).isFile();
#endif
}

bool Exists(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::stat(filenames::DiskPath(path).constData(), &info) == 0;
#else
    return QFileInfo::exists(path);
#endif
}

#ifdef Q_OS_UNIX
namespace {

// The check of RequireRegularFile for a path already turned into its name
// on disk.
void RequireRegularAt(const QString& path, const QByteArray& disk, qint64 maxBytes)
{
    struct stat info {};
    if (::stat(disk.constData(), &info) != 0) {
        // ENOENT and ENOTDIR both mean some part of the path is missing; every other stat failure
        // is reported as access denied.
        if (errno == ENOENT || errno == ENOTDIR)
            Refuse(path, QStringLiteral("File not found"));
        Refuse(path, QStringLiteral("Access denied"));
    }
    RequireRegular(path, info, maxBytes);
}

} // namespace
#endif

void RequireRegularFile(const QString& path, qint64 maxBytes)
{
#ifdef Q_OS_UNIX
    RequireRegularAt(path, filenames::DiskPath(path), maxBytes);
#else
    const QFileInfo info(path); // follows links and shortcuts
    if (!info.exists())
        Refuse(path, QStringLiteral("File not found"));
    if (info.isDir())
        Refuse(path, NotAFile("a folder"));
    if (!info.isFile())
        Refuse(path, NotAFile("a special file"));
    RequireSize(path, info.size(), maxBytes);
#endif
}

QByteArray ReadRegularFile(const QString& path, qint64 maxBytes)
{
    QFile file;
#ifdef Q_OS_UNIX
    // The name on disk is found once, for the check and the open. A device is
    // never opened; the file is opened without waiting, in case a pipe took
    // its place after the check, and checked again before a byte is read.
    const QByteArray disk = filenames::DiskPath(path);
    RequireRegularAt(path, disk, maxBytes);
    // O_NONBLOCK keeps a FIFO swapped in after the check from blocking the open, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(disk.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Refuse(path, errno == ENOENT ? QStringLiteral("File not found") : QStringLiteral("Access denied"));
    struct stat info {};
    // This checks the open handle rather than the name, so what is read is the file that passed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || qint64(info.st_size) > maxBytes) {
        ::close(fd);
        // Rerunning the path check throws the specific reason; if the path now passes, the generic
        // refusal below is thrown.
        RequireRegularFile(path, maxBytes); // names what the file has become
        Refuse(path, NotAFile("a special file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle, QFile owns the descriptor and closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Refuse(path, QStringLiteral("Access denied"));
    }
#else
    RequireRegularFile(path, maxBytes);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(path, QFileInfo::exists(path) ? QStringLiteral("Access denied") : QStringLiteral("File not found"));
#endif
    // Read in pieces and never past the cap, even if the file grows meanwhile.
    QByteArray data;
    // The capacity covers the expected size plus one more piece, so the loop seldom reallocates.
    data.reserve(qsizetype(std::min(file.size(), maxBytes) + (1 << 16) + 1));
    constexpr qint64 piece = 1 << 16;
    for (;;) {
        const qsizetype at = data.size();
        // With maxBytes at 100, the first read asks for 101 bytes. If all 101 arrive, want becomes
        // 0, the loop stops, and RequireSize refuses the file.
        const qint64 want = std::min(piece, maxBytes + 1 - at);
        if (want <= 0)
            break;
        data.resize(at + qsizetype(want));
        const qint64 got = file.read(data.data() + at, want);
        if (got < 0)
            Refuse(path, QStringLiteral("Read error"));
        // The array shrinks to the bytes actually read; a read of zero means end of file.
        data.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    RequireSize(path, data.size(), maxBytes);
    // squeeze releases the spare capacity reserved above.
    data.squeeze();
    return data;
}

} // namespace filecheck
