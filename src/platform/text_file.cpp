#include "platform/text_file.h"

#include "platform/durable_file.h"
#include "platform/errors.h"
#include "platform/file_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace textfile {

namespace {

std::string Local(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

}  // namespace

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
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')))
            ++lineEnds;
    if (lineEnds > MaxTextLines)
        throw IoError("The file holds too many lines to be read (more than " + std::to_string(MaxTextLines) + ")",
                      Local(path));

    std::vector<std::string> lines;
    lines.reserve(lineEnds + 1);
    std::string current;
    bool pending = false;  // characters since the last line end
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
            pending = true;
        }
    }
    if (pending)
        lines.push_back(current);
    return lines;
}

Reader::Reader(const QString& path) : lines_(ReadLines(path)) {}

const std::string& Reader::ReadLine()
{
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
    const auto mode = append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!impl_->file.open(mode)) {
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

bool Writer::IsOpen() const { return impl_ && impl_->file.isOpen(); }

void Writer::Write(const std::string& text)
{
    if (!IsOpen())
        throw IoError("File not open", impl_ ? impl_->path : std::string());
    if (text.empty())
        return;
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
    const bool flushed = impl_->file.flush();
    impl_->file.close();
    if (!flushed || impl_->file.error() != QFileDevice::NoError)
        throw IoError("Disk full", impl_->path);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

namespace {

void WriteComplete(QSaveFile& file, const QString& path, const std::string& content)
{
    // Never fall back to writing in place: the old file must stay whole
    // until the new one is complete.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(OpenErrorText(path, true), Local(path));
    // QSaveFile::commit() does not look at a failure of its final flush
    // (Qt 6.4): flush here, so a short write never replaces the old file.
    if (file.write(content.data(), qint64(content.size())) != qint64(content.size()) || !file.flush()) {
        file.cancelWriting();
        throw IoError("Disk full", Local(path));
    }
}

}  // namespace

void SafeReplace(const QString& path, const std::string& content)
{
    QSaveFile file(path);
    WriteComplete(file, path, content);
    if (!file.commit())
        throw IoError(file.error() == QFileDevice::WriteError ? "Disk full" : "Access denied", Local(path));
    // The rename is on the disk before anything that relies on it.
    durable::SyncFolder(QFileInfo(path).absolutePath());
}

void SafeReplaceRenamed(const QString& oldPath, const QString& newPath, const std::string& content)
{
    const QFileInfo oldInfo(oldPath);
    const QFileInfo newInfo(newPath);
    if (oldInfo.absoluteFilePath() == newInfo.absoluteFilePath()) {
        SafeReplace(oldPath, content);
        return;
    }
    // A different name that already exists is another team's file, unless
    // it is the same file reached through a name differing only in case.
    const bool sameFile = oldInfo.exists() && newInfo.exists() && oldInfo.canonicalFilePath() == newInfo.canonicalFilePath();
    if (newInfo.exists() && !sameFile)
        throw IoError("File exists", Local(newPath));
    if (!oldInfo.exists()) {
        SafeReplace(newPath, content);
        return;
    }
    // The file is renamed first, in one step, and then replaced: whenever
    // the program dies, one file holds the team, under one name or the other.
    if (!QFile::rename(oldPath, newPath))
        throw IoError("Access denied", Local(oldPath));
    durable::SyncFolder(newInfo.absolutePath());
    try {
        SafeReplace(newPath, content);
    } catch (const IoError&) {
        if (QFile::rename(newPath, oldPath))
            durable::SyncFolder(oldInfo.absolutePath());
        throw;
    }
}

bool Exists(const QString& path) { return QFileInfo::exists(path); }

void Delete(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw IoError("File not found", Local(path));
    if (!QFile::remove(path))
        throw IoError("Access denied", Local(path));
    durable::SyncFolder(QFileInfo(path).absolutePath());
}

QString MoveAsideDated(const QString& path, const QString& folder, const QDateTime& now)
{
    const QFileInfo info(path);
    const QString stem = QDir(folder).filePath(info.completeBaseName() + " " + now.toString("yyyy-MM-dd HH-mm-ss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString to = stem + suffix;
    for (int n = 2; QFileInfo::exists(to); ++n)
        to = stem + " (" + QString::number(n) + ")" + suffix;
    if (!QFile::rename(path, to))
        throw IoError("Access denied", Local(path));
    durable::SyncFolder(QFileInfo(to).absolutePath());
    return to;
}

std::vector<QString> RemoveStaleTemporaries(const QString& folder)
{
    static const QRegularExpression temporary(QStringLiteral("^.+\\.txt\\.[A-Za-z0-9]{6}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<QString> removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!temporary.match(name).hasMatch() || !QFileInfo(dir.filePath(name)).isFile())
            continue;
        // The six characters are drawn at random from letters of both cases
        // and digits; a name like "notes.txt.backup" is a coach's own file.
        const QString tail = name.right(6);
        const bool looksDrawn = tail.contains(QRegularExpression("[0-9]")) ||
                                (tail.contains(QRegularExpression("[a-z]")) && tail.contains(QRegularExpression("[A-Z]")));
        if (!looksDrawn)
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed.push_back(name);
    }
    if (!removed.empty())
        durable::SyncFolder(QFileInfo(folder).absoluteFilePath());
    return removed;
}

std::vector<QString> ListEntries(const QString& folder, const QString& suffix)
{
    std::vector<QString> names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            names.push_back(name);
    }
    return names;
}

}  // namespace textfile
