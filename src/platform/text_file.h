#pragma once
// 8-bit text files as the program stores them: bytes in, bytes out.
// Lines end in CR, LF or CR LF when read and in CR LF when written.
// Every failure throws IoError.

#include <QDateTime>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace textfile {

// A script or players file holds a few hundred lines; far more is not one.
inline constexpr std::size_t MaxTextLines = 100000;

// Reads the whole file as lines; a last line without an end is kept. Only a
// regular file (after following links) of at most 16 MB and 100000 lines is
// read: anything else is refused with an IoError naming the file, before
// its lines are built.
std::vector<std::string> ReadLines(const QString& path);

// Sequential reader over a file read at Open.
class Reader {
public:
    explicit Reader(const QString& path);
    bool Eof() const { return next_ >= lines_.size(); }
    const std::string& ReadLine();

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Writer that creates or truncates its file at construction. Every write is
// checked; Close() flushes and reports a failure. The destructor closes
// silently if Close() was not called.
class Writer {
public:
    explicit Writer(const QString& path, bool append = false);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Write(const std::string& text);
    void WriteLine(const std::string& text = {});
    void Flush();
    void Close();
    bool IsOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes content to a temporary file in the same folder, flushes it to disk
// and renames it over path, then syncs the folder so the rename itself is on
// the disk. Until the rename the old file is untouched; a failure throws
// IoError and leaves the old file as it was.
void SafeReplace(const QString& path, const std::string& content);

// Like SafeReplace, but the file gets a new name: it is renamed first (one
// step, so a crash leaves it under one name or the other, never both) and
// then replaced; a failed replacement renames it back. Refuses (IoError)
// when newPath names another existing file.
void SafeReplaceRenamed(const QString& oldPath, const QString& newPath, const std::string& content);

// Moves the file at path into folder under its name with the date and time
// added before its extension ("Tigers 2026-12-13 20-05-00.txt", then
// " (2)", " (3)"... while that name is taken). Returns the new path; throws
// IoError ("Access denied") and leaves the file where it was on failure.
QString MoveAsideDated(const QString& path, const QString& folder, const QDateTime& now);

// Removes the temporary files a replacement cut short by a crash left in
// folder ("TigersPlayers.txt.aB3xYz": a name ending in ".txt", a dot and six
// letters or digits drawn at random: a digit or both cases among them).
// Returns the names removed; one that cannot be removed is left.
std::vector<QString> RemoveStaleTemporaries(const QString& folder);

// Joins lines with CR LF after each.
std::string JoinLines(const std::vector<std::string>& lines);

bool Exists(const QString& path);
void Delete(const QString& path);  // throws IoError

// Names (not paths) of the entries of folder whose names end in suffix,
// compared without regard to case, in the order the file system gives
// them; folders included.
std::vector<QString> ListEntries(const QString& folder, const QString& suffix);

// Platform-style text for a failed open of path for reading or writing.
std::string OpenErrorText(const QString& path, bool forWriting);

}  // namespace textfile
