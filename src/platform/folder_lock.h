#pragma once
// One copy of the program per program folder. The copy that starts first
// holds a lock file in the folder for as long as it runs; a second copy
// finds it held, asks the first to come to the front and changes nothing.
//
// The hold is the system's own lock on the open file (flock), which needs
// no free space and ends with the process however it ends: a lock file left
// by a copy that died (a crash, a power cut, a kill before it was written,
// so empty) is free and taken over at once, on a full disk and in a folder
// turned read-only too. What the file says (process, computer) is written
// after the lock is held, for people and for older copies, and is never
// needed to take it. A lock file naming another computer is not taken over
// (a shared folder may not pass the system's lock between computers, so
// that copy cannot be seen to have died); the message names the file.

#include "platform/scoped_fake.h"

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
        NotLockable, // no lock file can be made (a read-only folder without one, a full disk)
    };
    // Takes the lock of folder (it ends in the separator).
    Outcome Acquire(const QString& folder);
    QString LockPath() const { return lockPath_; }
    bool Held() const;
    // The computer the holding copy runs on, when it is another one; empty
    // when it is this one (or unknown).
    QString OtherHost() const { return otherHost_; }

    // While locked: onRequest is called when a second copy asks this one to
    // come to the front.
    void ListenForFrontRequests(std::function<void()> onRequest);
    // Asks the copy that runs on folder (on this computer) to come to the
    // front; true when it took the request.
    static bool AskToComeToFront(const QString& folder);

    // The system's error when the lock file could not be made (NotLockable).
    QString Problem() const { return problem_; }

private:
    void Release();
    QString lockPath_;
    QString otherHost_;
    QString problem_;
    int handle_ = -1;                 // the open lock file while it is held
    std::unique_ptr<QLockFile> lock_; // where the system has no flock
    std::unique_ptr<QLocalServer> server_;
};

// For tests, while it lives: Step is called at the named points of taking
// the lock ("created": the lock file is open, nothing written; "written":
// what it says is written), so a test can kill a copy there; with
// RefuseFile the lock file cannot be made, as on a full disk.
struct FolderLockFake : ScopedFake<FolderLockFake> {
    std::function<void(const char* point)> Step;
    bool RefuseFile = false;
};
