#pragma once
// A file that is only ever appended to, each append on the disk before the
// call returns (flushed and synced), so a crash or a power cut right after
// it loses nothing that was appended. Failures throw IoError.

#include <QFile>
#include <QString>
#include <string>

class DurableAppendFile {
public:
    DurableAppendFile() = default;
    DurableAppendFile(const DurableAppendFile&) = delete;
    DurableAppendFile& operator=(const DurableAppendFile&) = delete;

    // Opens path for appending, creating it when missing.
    void Open(const QString& path);
    bool IsOpen() const { return file_.isOpen(); }
    // Writes bytes at the end and syncs the file to the disk.
    void Append(const std::string& bytes);
    void Close();

private:
    QFile file_;
};
