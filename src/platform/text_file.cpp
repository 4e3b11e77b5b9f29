/*
 * Reads whole 8-bit text files into lines and writes text out with CR LF endings, turning every
 * failure into an IoError that carries the path with native separators. ReadLines checks that the
 * file exists, reads the bytes through filecheck with a size limit, counts line ends before
 * allocating anything, then splits; Reader only walks the resulting vector. Writer owns a QFile
 * through Impl, and a null impl_ or a closed file makes Write, Flush and Close throw "File not
 * open".
 */
#include "platform/text_file.h"

#include "platform/errors.h"
#include "platform/file_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace textfile {

namespace {

std::string Local(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

// The checks run from the folder down, so a missing folder is reported before a missing file, and
// an existing target that still failed is reported as access denied; for example, writing a new
// file into a read-only folder gives Access denied.
std::string OpenErrorText(const QString& path, bool forWriting)
{
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return "Path not found";
    if (!forWriting && !info.exists())
        return "File not found";
    if (info.isDir())
        return "Access denied";
    if (forWriting && !info.exists() && !dir.isWritable())
        return "Access denied";
    return info.exists() ? "Access denied" : "File not found";
}

std::vector<std::string> ReadLines(const QString& path)
{
    if (!filecheck::Exists(path))
        throw IoError(OpenErrorText(path, false), Local(path));
    const QByteArray data = filecheck::ReadRegularFile(path, filecheck::MaxTextFileBytes);
    // Each line costs a string of its own: count them before building any,
    // so a file of nothing but line ends cannot take many times its size.
    std::size_t lineEnds = 0;
    // Counts each LF, and each CR not followed by LF, so CR LF counts once; for example,
    // "a\r\nb\rc" has two ends.
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')))
            ++lineEnds;
    if (lineEnds > MaxTextLines)
        throw IoError("The file holds too many lines to be read (more than " + std::to_string(MaxTextLines) + ")",
                      Local(path));

    std::vector<std::string> lines;
    // One more than the number of ends leaves room for a last line without one.
    lines.reserve(lineEnds + 1);
    std::string current;
    bool pending = false; // characters since the last line end
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            // Skipping the LF after a CR keeps CR LF from making an extra empty line.
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
            pending = true;
        }
    }
    // A file that ends in a line end adds no empty last line, and an empty file gives no lines at
    // all.
    if (pending)
        lines.push_back(current);
    return lines;
}

Reader::Reader(const QString& path) : lines_(ReadLines(path)) {}

const std::string& Reader::ReadLine()
{
    // Past the end, a static empty string is returned, so callers use Eof to tell an empty line
    // from the end.
    static const std::string empty;
    if (next_ >= lines_.size())
        return empty;
    return lines_[next_++];
}

struct Writer::Impl {
    QFile file;
    std::string path;
};

Writer::Writer(const QString& path, bool append) : impl_(std::make_unique<Impl>())
{
    impl_->file.setFileName(path);
    impl_->path = Local(path);
    const auto mode =
        append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!impl_->file.open(mode)) {
        // The error text is taken before impl_ is released; OpenErrorText inspects only the path
        // on disk.
        const std::string text = OpenErrorText(path, true);
        impl_.reset();
        throw IoError(text, Local(path));
    }
}

Writer::~Writer()
{
    if (impl_)
        impl_->file.close();
}

bool Writer::IsOpen() const
{
    return impl_ && impl_->file.isOpen();
}

void Writer::Write(const std::string& text)
{
    if (!IsOpen())
        throw IoError("File not open", impl_ ? impl_->path : std::string());
    if (text.empty())
        return;
    // Any short write is reported as Disk full, whatever its cause.
    if (impl_->file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        throw IoError("Disk full", impl_->path);
}

void Writer::WriteLine(const std::string& text)
{
    Write(text);
    Write("\r\n");
}

void Writer::Flush()
{
    if (!IsOpen())
        throw IoError("File not open", impl_ ? impl_->path : std::string());
    if (!impl_->file.flush())
        throw IoError("Disk full", impl_->path);
}

void Writer::Close()
{
    if (!IsOpen())
        throw IoError("File not open", impl_ ? impl_->path : std::string());
    // The flush result is kept before close, and a file error after close is also checked; either
    // failure reports Disk full, and the file is closed by then.
    const bool flushed = impl_->file.flush();
    impl_->file.close();
    if (!flushed || impl_->file.error() != QFileDevice::NoError)
        throw IoError("Disk full", impl_->path);
}

// Empty input gives an empty string; every line, the last one included, ends in CR LF.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace textfile
