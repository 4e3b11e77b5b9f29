#include "platform/file_names.h"

#include "platform/ansi_text.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStringDecoder>

#if defined(Q_OS_UNIX)
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filenames {

namespace {

bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

#if defined(Q_OS_UNIX)
bool EntryExists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// The Windows-1252 form of path (its folder as it is) where its name has
// one that differs from the UTF-8 form; else nothing.
QByteArray Windows1252Bytes(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || !ansi::IsAnsi(name))
        return {};
    const QByteArray bytes = QByteArray::fromStdString(ansi::ToAnsi(name));
    if (IsUtf8(bytes))
        return {}; // plain ASCII, or bytes that would read as UTF-8
    return QFile::encodeName(path.left(slash + 1)) + bytes;
}

// The Windows-1252 form of path where an entry of that name exists.
QByteArray Windows1252Form(const QString& path)
{
    const QByteArray full = Windows1252Bytes(path);
    return !full.isEmpty() && EntryExists(full) ? full : QByteArray();
}
#endif

} // namespace

QString DecodeName(const QByteArray& bytes)
{
    return IsUtf8(bytes) ? QString::fromUtf8(bytes) : ansi::FromAnsi(bytes.toStdString());
}

std::vector<QString> ListEntries(const QString& folder, const QString& suffix)
{
    std::vector<QString> names;
#if defined(Q_OS_UNIX)
    // Qt leaves out names that are not UTF-8; read the folder directly.
    const QByteArray folderBytes = QFile::encodeName(folder.endsWith('/') ? folder : folder + '/');
    DIR* dir = ::opendir(folderBytes.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const QString name = DecodeName(bytes);
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        if (!IsUtf8(bytes) && EntryExists(folderBytes + name.toUtf8()))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
#else
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            names.push_back(name);
    }
#endif
    return names;
}

QByteArray DiskName(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
#if defined(Q_OS_UNIX)
    if (!EntryExists(QFile::encodeName(path))) {
        const QByteArray other = Windows1252Form(path);
        if (!other.isEmpty())
            return other.mid(other.lastIndexOf('/') + 1);
    }
#endif
    return QFile::encodeName(name);
}

QByteArray DiskPath(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    return QFile::encodeName(folder.endsWith('/') ? folder : folder + '/') + DiskName(path);
}

bool HasWindows1252Name(const QString& path)
{
#if defined(Q_OS_UNIX)
    return DiskName(path) != QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
#else
    (void)path;
    return false;
#endif
}

bool Rename(const QString& from, const QString& to)
{
#if defined(Q_OS_UNIX)
    const QByteArray source = DiskPath(from);
    QByteArray target = DiskPath(to);
    // A name that came in Windows-1252 bytes goes on in them.
    if (HasWindows1252Name(from) && !EntryExists(target)) {
        const QByteArray other = Windows1252Bytes(to);
        if (!other.isEmpty())
            target = other;
    }
    // Like QFile::rename, never over another file: only over the same one
    // reached through a name differing in case.
    struct stat a {};
    struct stat b {};
    if (::lstat(source.constData(), &a) != 0)
        return false;
    if (::lstat(target.constData(), &b) == 0 && (a.st_dev != b.st_dev || a.st_ino != b.st_ino))
        return false;
    return std::rename(source.constData(), target.constData()) == 0;
#else
    return QFile::rename(from, to);
#endif
}

bool Remove(const QString& path)
{
#if defined(Q_OS_UNIX)
    return ::unlink(DiskPath(path).constData()) == 0;
#else
    return QFile::remove(path);
#endif
}

} // namespace filenames
