#pragma once
// A file that is only ever appended to, each append on the disk before the
// call returns (flushed and synced), so a crash or a power cut right after
// it loses nothing that was appended. Failures throw IoError.
//
// An append that fails part-way is cut back off, so the file always ends at
// the end of a whole append; should even that fail, the next append starts
// on a fresh line. A file found not ending in a line end when opened (a
// crash in the middle of an append) is given one first.

#include "platform/scoped_fake.h"

#include <QFile>
#include <QString>
#include <functional>
#include <string>

class DurableAppendFile {
public:
    DurableAppendFile() = default;
    DurableAppendFile(const DurableAppendFile&) = delete;
    DurableAppendFile& operator=(const DurableAppendFile&) = delete;

    // Opens path for appending, creating it when missing; a new file's
    // folder entry is synced to the disk.
    void Open(const QString& path);
    bool IsOpen() const { return file_.isOpen(); }
    // Writes bytes at the end and syncs the file to the disk.
    void Append(const std::string& bytes);
    void Close();

private:
    QFile file_;
    bool freshLine_ = false; // a failed append could not be cut back off
};

namespace durable {

// Makes the entries of folder (files created, renamed or removed in it)
// durable: after a power cut the folder shows them as they were when this
// returned. Where the system keeps folder entries durable by itself, this
// does nothing. Never throws: a folder that cannot be synced is left as is.
void SyncFolder(const QString& folder);

// For tests, while it lives: Syncing is called with each folder SyncFolder
// syncs (before it does), Appending with the file and the bytes of each
// append before it is written, so the order of replacements, removals,
// appends and syncs can be checked; with an AppendFault of 0 or more the
// appends write only the first AppendFault bytes of what they are given and
// then fail as a full disk would.
struct DiskFake : ScopedFake<DiskFake> {
    std::function<void(const QString& folder)> Syncing;
    std::function<void(const QString& path, const std::string& bytes)> Appending;
    qint64 AppendFault = -1;
};

} // namespace durable
