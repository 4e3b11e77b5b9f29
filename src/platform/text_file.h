#pragma once
// 8-bit text files as the program stores them: bytes in, bytes out.
// Lines end in CR, LF or CR LF when read and in CR LF when written.
// Every failure throws IoError. Replacing a file whole is safe_replace.h's
// job, moving one aside or removing it file_removal.h's, and listing a
// folder file_names.h's.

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

// Joins lines with CR LF after each.
std::string JoinLines(const std::vector<std::string>& lines);

// Platform-style text for a failed open of path for reading or writing.
std::string OpenErrorText(const QString& path, bool forWriting);

} // namespace textfile
