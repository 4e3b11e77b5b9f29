/*
 * Delete and MoveAsideDated both reach the file through filenames, so a file whose name stands on
 * disk in Windows-1252 bytes is still found. Both then sync the folder that changed, and every
 * refusal becomes an IoError naming the path with native separators. MoveAsideDated counts up from
 * a dated name until it finds a free one.
 */
#include "platform/file_removal.h"

#include "platform/durable_file.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFileInfo>

namespace textfile {

namespace {

std::string Local(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

void Delete(const QString& path)
{
    if (!filecheck::Exists(path))
        throw IoError("File not found", Local(path));
    if (!filenames::Remove(path))
        throw IoError("Access denied", Local(path));
    durable::SyncFolder(QFileInfo(path).absolutePath());
}

QString MoveAsideDated(const QString& path, const QString& folder, const QDateTime& now)
{
    const QFileInfo info(path);
    const QString stem = QDir(folder).filePath(info.completeBaseName() + " " + now.toString("yyyy-MM-dd HH-mm-ss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString to = stem + suffix;
    // IsLink is checked as well because Exists follows links and so misses a dangling one. For
    // example, if "Tigers 2026-12-13 20-05-00.txt" is taken, the next name tried is "Tigers
    // 2026-12-13 20-05-00 (2).txt".
    for (int n = 2; filecheck::Exists(to) || filecheck::IsLink(to); ++n)
        to = stem + " (" + QString::number(n) + ")" + suffix;
    if (!filenames::Rename(path, to))
        throw IoError("Access denied", Local(path));
    durable::SyncFolder(QFileInfo(to).absolutePath());
    return to;
}

} // namespace textfile
