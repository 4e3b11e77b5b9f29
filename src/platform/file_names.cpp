#include "platform/file_names.h"

#include "platform/ansi_text.h"
#include "platform/text_file.h"

#include <QStringDecoder>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <sys/stat.h>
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
// The Windows-1252 form of path (its folder as it is), where a file of
// that name exists and the name differs from the UTF-8 form.
QByteArray Windows1252Form(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || !ansi::IsAnsi(name))
        return {};
    const QByteArray bytes = QByteArray::fromStdString(ansi::ToAnsi(name));
    if (IsUtf8(bytes))
        return {};  // plain ASCII, or bytes that would read as UTF-8
    const QByteArray full = QFile::encodeName(path.left(slash + 1)) + bytes;
    struct stat info {};
    return ::stat(full.constData(), &info) == 0 ? full : QByteArray();
}
#endif

}  // namespace

QString DecodeName(const QByteArray& bytes)
{
    return IsUtf8(bytes) ? QString::fromUtf8(bytes) : ansi::FromAnsi(bytes.toStdString());
}

std::vector<QString> ListEntries(const QString& folder, const QString& suffix)
{
    std::vector<QString> names;
#if defined(Q_OS_UNIX)
    // Qt leaves out names that are not UTF-8; read the folder directly.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const QString name = DecodeName(bytes);
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            names.push_back(name);
    }
    ::closedir(dir);
#else
    names = textfile::ListEntries(folder, suffix);
#endif
    return names;
}

QByteArray DiskName(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
#if defined(Q_OS_UNIX)
    if (!QFile::exists(path)) {
        const QByteArray other = Windows1252Form(path);
        if (!other.isEmpty())
            return other.mid(other.lastIndexOf('/') + 1);
    }
#endif
    return QFile::encodeName(name);
}

}  // namespace filenames
