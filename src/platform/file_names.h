#pragma once
// File names as the folder holds them. On Windows a name is text; on Linux
// and macOS it is bytes, normally UTF-8. A file copied from a Windows
// machine can keep its Windows-1252 bytes ("Caf\xE9 Script.txt"): such a
// name is read as Windows-1252, so it can be listed, shown, opened,
// replaced, renamed and removed under the bytes it has.
//
// This is the one place that lists a folder and the one place that turns a
// path into the bytes the system is asked for.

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
// A Windows-1252 name whose UTF-8 form is in the folder too is left out:
// its name would lead to the other file.
std::vector<QString> ListEntries(const QString& folder, const QString& suffix);

// The bytes under which path's file name stands on disk: its UTF-8 form, or
// its Windows-1252 form where only that exists.
QByteArray DiskName(const QString& path);

// The bytes under which the system is asked for path: its folder as the
// system names it and its own name as DiskName gives it.
QByteArray DiskPath(const QString& path);

// True when path's file stands on disk under its Windows-1252 name only.
bool HasWindows1252Name(const QString& path);

// Renames from to to, each under its name on disk. A file whose name is in
// Windows-1252 bytes gets its new name in them too; any other gets the
// UTF-8 form. Never over another file (only over the same file reached by
// a name differing in case, as on a case-blind disk). False when refused.
bool Rename(const QString& from, const QString& to);

// Removes the file at path under its name on disk. False when the system
// refuses.
bool Remove(const QString& path);

} // namespace filenames
