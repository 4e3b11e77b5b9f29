#pragma once
// The one gate every data-file reader passes: only a regular file (after
// following links) of at most a given size is read. A device, a folder or a
// named pipe dropped into the program folder is refused with a message that
// names it, and opening is never left waiting on a pipe.
//
// Every refusal throws IoError; its Text() says what is wrong with the file
// and its Path() names it.

#include <QByteArray>
#include <QString>

namespace filecheck {

// A script or players file is a few kilobytes; this is far above any real one.
inline constexpr qint64 MaxTextFileBytes = 16LL * 1024 * 1024;

// Refuses (IoError) unless path, after following links, is a regular file of
// at most maxBytes. A missing file gives "File not found".
void RequireRegularFile(const QString& path, qint64 maxBytes);

// The whole content of path, after RequireRegularFile. The file is opened
// without waiting (a pipe swapped in after the check is refused, not
// waited on), checked again once open, and never read past maxBytes.
QByteArray ReadRegularFile(const QString& path, qint64 maxBytes);

// True when path names something, after following links.
bool Exists(const QString& path);

// True when path, after following links, is a regular file.
bool IsFile(const QString& path);

// True when path itself is a symbolic link (or, on Windows, a shortcut).
bool IsLink(const QString& path);

// "12.3 MB" style size for messages.
QString SizeText(qint64 bytes);

} // namespace filecheck
