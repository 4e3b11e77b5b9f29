#pragma once
// One copy of the program per program folder. The copy that starts first
// holds a lock file in the folder for as long as it runs; a second copy
// finds it held, asks the first to come to the front and changes nothing.
// A lock left behind by a copy that died (a crash, a power cut) is taken
// over: on the same computer as soon as its process is gone; a lock held
// from another computer (a shared folder) is never taken over, as that copy
// cannot be seen to have died.

#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;

inline constexpr const char* FolderLockFileName = "Korvalindesset.lock";

class ProgramFolderLock {
public:
    ProgramFolderLock();
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    enum class Outcome {
        Locked,      // this copy holds the folder
        HeldByOther, // another copy runs on it
        NotLockable, // the lock file cannot be written (a read-only folder)
    };
    // Takes the lock of folder (it ends in the separator).
    Outcome Acquire(const QString& folder);
    QString LockPath() const { return lockPath_; }
    // The computer the holding copy runs on, when it is another one; empty
    // when it is this one (or unknown).
    QString OtherHost() const { return otherHost_; }

    // While locked: onRequest is called when a second copy asks this one to
    // come to the front.
    void ListenForFrontRequests(std::function<void()> onRequest);
    // Asks the copy that runs on folder (on this computer) to come to the
    // front; true when it took the request.
    static bool AskToComeToFront(const QString& folder);

private:
    QString lockPath_;
    QString otherHost_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
