#include "platform/folder_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>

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

} // namespace

ProgramFolderLock::ProgramFolderLock() = default;

ProgramFolderLock::~ProgramFolderLock()
{
    server_.reset();
    if (lock_)
        lock_->unlock();
}

ProgramFolderLock::Outcome ProgramFolderLock::Acquire(const QString& folder)
{
    lockPath_ = QDir(folder).filePath(FolderLockFileName);
    otherHost_.clear();
    server_.reset();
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
}

void ProgramFolderLock::ListenForFrontRequests(std::function<void()> onRequest)
{
    if (!lock_ || !lock_->isLocked())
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
