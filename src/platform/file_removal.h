#pragma once
// Taking a file out of its folder: removing it, or moving it aside under a
// dated name so that nothing is lost. Both go by the file's name on disk
// (see file_names.h) and sync the folder. Every failure throws IoError.

#include <QDateTime>
#include <QString>

namespace textfile {

// Removes the file at path; "File not found" when there is none, "Access
// denied" when the system refuses.
void Delete(const QString& path);

// Moves the file at path into folder under its name with the date and time
// added before its extension ("Tigers 2026-12-13 20-05-00.txt", then
// " (2)", " (3)"... while that name is taken). Returns the new path; throws
// IoError ("Access denied") and leaves the file where it was on failure.
QString MoveAsideDated(const QString& path, const QString& folder, const QDateTime& now);

} // namespace textfile
