#pragma once
// A deleted team's file is not removed: it is moved into the "Deleted teams"
// folder of the program folder under a dated name, where the coach can
// still find it.

#include <QDateTime>
#include <QString>

inline constexpr const char* DeletedTeamsFolder = "Deleted teams";

// Moves folder + fileName to folder + "Deleted teams/" + its name with the
// date and time before ".txt", creating the folder when needed. Returns the
// new path; throws IoError (the file is then where it was).
QString MoveTeamFileAside(const QString& folder, const QString& fileName, const QDateTime& now);
