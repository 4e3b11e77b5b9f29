#include "platform/folder_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The name the first copy listens under: the same for every copy started
// on the same folder, whatever way the folder's path is spelt.
QString ServerName(const QString& folder)
{
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QFileInfo(folder).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return "korvalindesset-" + QString::fromLatin1(hash.left(24));
}

const QByteArray FrontRequest = "front\n";

#if defined(Q_OS_UNIX)
// What the lock file says: the process, the program and the computer, one a
// line, as Qt's own lock files say it (older copies of this program read it).
QByteArray LockFileContent()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

// The computer a lock file names (its third line); empty when it names none.
QString HostOf(int handle)
{
    char buffer[512];
    const ssize_t got = ::pread(handle, buffer, sizeof buffer, 0);
    if (got <= 0)
        return {};
    const QList<QByteArray> lines = QByteArray(buffer, got).split('\n');
    return lines.size() >= 3 ? QString::fromUtf8(lines[2]).trimmed() : QString();
}

// True when the open file is still the one the path names: a holder that
// let go removes it, and a lock on a removed file holds nothing.
bool StillNamed(int handle, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(handle, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}
#endif

} // namespace

ProgramFolderLock::ProgramFolderLock() = default;

ProgramFolderLock::~ProgramFolderLock()
{
    server_.reset();
    Release();
}

void ProgramFolderLock::Release()
{
#if defined(Q_OS_UNIX)
    if (handle_ >= 0) {
        // Removed while still held, so no later copy locks the old file.
        ::unlink(QFile::encodeName(lockPath_).constData());
        ::close(handle_);
        handle_ = -1;
    }
#endif
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

ProgramFolderLock::Outcome ProgramFolderLock::Acquire(const QString& folder)
{
    server_.reset();
    Release();
    lockPath_ = QDir(folder).filePath(FolderLockFileName);
    otherHost_.clear();
    problem_.clear();
#if defined(Q_OS_UNIX)
    const QByteArray path = QFile::encodeName(lockPath_);
    const FolderLockFake* fake = FolderLockFake::Installed();
    auto step = [fake](const char* point) {
        if (fake && fake->Step)
            fake->Step(point);
    };
    if (fake && fake->RefuseFile) {
        problem_ = QString::fromLocal8Bit(std::strerror(ENOSPC));
        return Outcome::NotLockable;
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        bool writable = handle >= 0;
        // A read-only folder or disk: a lock file left there is locked as it is.
        if (handle < 0 && (errno == EROFS || errno == EACCES || errno == ENOSPC || errno == EDQUOT))
            handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (handle < 0) {
            problem_ = QString::fromLocal8Bit(std::strerror(errno));
            return Outcome::NotLockable;
        }
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            if (!held)
                problem_ = QString::fromLocal8Bit(std::strerror(errno));
            const QString host = HostOf(handle);
            ::close(handle);
            if (!held)
                return Outcome::NotLockable;
            if (!host.isEmpty() && host != QSysInfo::machineHostName())
                otherHost_ = host;
            return Outcome::HeldByOther;
        }
        if (!StillNamed(handle, path)) {
            ::close(handle); // the holder let go and removed it meanwhile: again
            continue;
        }
        // A copy on another computer may hold the file without this computer
        // seeing its lock (a shared folder): it is not taken over.
        const QString host = HostOf(handle);
        if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            ::close(handle);
            otherHost_ = host;
            return Outcome::HeldByOther;
        }
        // Saying who holds it is a help, not the hold: a full disk may refuse it.
        step("created");
        if (writable) {
            const QByteArray content = LockFileContent();
            if (::ftruncate(handle, 0) == 0 && ::pwrite(handle, content.constData(), size_t(content.size()), 0) > 0)
                (void)::fsync(handle);
        }
        step("written");
        handle_ = handle;
        return Outcome::Locked;
    }
    problem_ = QStringLiteral("The lock file keeps changing");
    return Outcome::NotLockable;
#else
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a dead holder makes a lock stale, never its age: a coach's
    // session lasts hours.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Outcome::Locked;
    if (lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString app;
        if (lock_->getLockInfo(&pid, &host, &app) && !host.isEmpty() && host != QSysInfo::machineHostName())
            otherHost_ = host;
        lock_.reset();
        return Outcome::HeldByOther;
    }
    lock_.reset();
    return Outcome::NotLockable;
#endif
}

bool ProgramFolderLock::Held() const
{
    return handle_ >= 0 || (lock_ && lock_->isLocked());
}

void ProgramFolderLock::ListenForFrontRequests(std::function<void()> onRequest)
{
    if (!Held())
        return;
    const QString name = ServerName(QFileInfo(lockPath_).absolutePath());
    server_ = std::make_unique<QLocalServer>();
    // A socket left by a copy that died would block the name; the lock says
    // no live copy of this folder holds it.
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        server_.reset();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, onRequest] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onRequest] {
                if (socket->readAll().contains(FrontRequest.trimmed()))
                    onRequest();
                socket->disconnectFromServer();
            });
        }
    });
}

bool ProgramFolderLock::AskToComeToFront(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(FrontRequest);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}
