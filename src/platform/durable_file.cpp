#include "platform/durable_file.h"

#include "platform/errors.h"
#include "platform/text_file.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::string Local(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

bool SyncToDisk(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#elif defined(Q_OS_MACOS)
    return ::fsync(handle) == 0;  // F_FULLFSYNC would also empty the drive's cache
#else
    return ::fdatasync(handle) == 0;
#endif
}

}  // namespace

void DurableAppendFile::Open(const QString& path)
{
    Close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw IoError(textfile::OpenErrorText(path, true), Local(path));
}

void DurableAppendFile::Append(const std::string& bytes)
{
    if (!file_.isOpen())
        throw IoError("File not open");
    if (file_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file_.flush() ||
        !SyncToDisk(file_.handle()))
        throw IoError("Disk full", Local(file_.fileName()));
}

void DurableAppendFile::Close()
{
    if (file_.isOpen())
        file_.close();
}
