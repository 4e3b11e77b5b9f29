#pragma once
// Team names and the players files behind them. A team's file is its name
// followed by "Players.txt"; the list shows a file's name less those last
// 11 characters.

#include <QString>
#include <QStringList>

inline constexpr const char* PlayersFileSuffix = "Players.txt";
inline constexpr const char* AddNewTeamEntry = "Add New Team";

inline constexpr const char* TeamNameEmptyMessage = "You must enter a Team Name before you can save";
inline constexpr const char* TeamNameTakenMessage = "You must choose a Team Name that is not already taken";
inline constexpr const char* TeamNameUnusableMessage =
    "A Team Name becomes part of a file name: it cannot hold \\ / : * ? \" < > |, \"..\", control characters "
    "or characters outside the Windows character set";
inline constexpr const char* TeamNameReservedMessage = "\"Add New Team\" cannot be used as a Team Name";

// A ".txt" entry whose upper-cased name contains "PLAYERS".
bool IsPlayersFileName(const QString& fileName);
// The file name less its last 11 characters.
QString TeamNameOfFile(const QString& fileName);
// The team's file name: name + "Players.txt".
QString PlayersFileNameOf(const QString& teamName);

// Where name goes in names, kept in order without regard to case (after any
// equal names).
int SortedTeamPosition(const QStringList& names, const QString& name);

// Why name cannot be saved as a team, or an empty text when it can. It must
// not be empty, must be usable as part of a file name on every platform,
// must not be "Add New Team", and must not equal any of otherTeams (the
// other teams of the list) ignoring case.
QString TeamNameProblem(const QString& name, const QStringList& otherTeams);
