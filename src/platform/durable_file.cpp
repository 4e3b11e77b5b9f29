#include "platform/durable_file.h"

#include "platform/errors.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::string Local(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

bool SyncToDisk(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#elif defined(Q_OS_MACOS)
    return ::fsync(handle) == 0; // F_FULLFSYNC would also empty the drive's cache
#else
    return ::fdatasync(handle) == 0;
#endif
}

// The bytes an append may write when the disk is faked full; -1 for all.
qint64 AppendFault()
{
    const durable::DiskFake* fake = durable::DiskFake::Installed();
    return fake ? fake->AppendFault : -1;
}

} // namespace

namespace durable {

void SyncFolder(const QString& folder)
{
    if (const DiskFake* fake = DiskFake::Installed(); fake && fake->Syncing)
        fake->Syncing(folder);
#ifndef Q_OS_WIN
    // NTFS keeps its folder entries in its own journal; elsewhere the
    // folder itself is synced like a file.
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
#endif
}

} // namespace durable

void DurableAppendFile::Open(const QString& path)
{
    Close();
    const bool created = !QFileInfo::exists(path);
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        throw IoError(textfile::OpenErrorText(path, true), Local(path));
    if (created)
        durable::SyncFolder(QFileInfo(path).absolutePath());
    // A crash in the middle of an append left a piece of a line: the next
    // record must not be glued to it.
    freshLine_ = false;
    if (file_.size() > 0) {
        char last = 0;
        freshLine_ = !file_.seek(file_.size() - 1) || !file_.getChar(&last) || last != '\n';
    }
}

void DurableAppendFile::Append(const std::string& bytes)
{
    if (!file_.isOpen())
        throw IoError("File not open");
    if (const durable::DiskFake* fake = durable::DiskFake::Installed(); fake && fake->Appending)
        fake->Appending(file_.fileName(), bytes);
    const std::string text = freshLine_ ? "\n" + bytes : bytes;
    const qint64 before = file_.size();
    const qint64 size = qint64(text.size());
    const qint64 allowed = AppendFault() >= 0 ? std::min(AppendFault(), size) : size;
    const bool written =
        file_.write(text.data(), allowed) == allowed && allowed == size && file_.flush() && SyncToDisk(file_.handle());
    if (written) {
        freshLine_ = false;
        return;
    }
    // Cut the piece that was written back off, so the file ends at a whole
    // append; where that fails, the next append starts a new line.
    freshLine_ = !(file_.resize(before) && SyncToDisk(file_.handle())) && file_.size() > 0;
    throw IoError("Disk full", Local(file_.fileName()));
}

void DurableAppendFile::Close()
{
    if (file_.isOpen())
        file_.close();
}
