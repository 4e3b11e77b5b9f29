#pragma once
// File names as the folder holds them. On Windows a name is text; on Linux
// and macOS it is bytes, normally UTF-8. A file copied from a Windows
// machine can keep its Windows-1252 bytes ("Caf\xE9 Script.txt"): such a
// name is read as Windows-1252, so it can be listed, shown and opened.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace filenames {

// The name for the bytes of a directory entry: UTF-8 where the bytes are
// UTF-8, else Windows-1252.
QString DecodeName(const QByteArray& bytes);

// The names of the entries of folder (files, folders, hidden ones too; not
// "." and "..") that end in suffix, ignoring case, in the order in which the
// file system lists them; names that are not UTF-8 read as Windows-1252.
std::vector<QString> ListEntries(const QString& folder, const QString& suffix);

// The bytes under which path's file name stands on disk: its UTF-8 form, or
// its Windows-1252 form where only that exists.
QByteArray DiskName(const QString& path);

}  // namespace filenames
