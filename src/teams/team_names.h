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
    "A Team Name becomes part of a file name: it cannot hold \\ / : * ? \" < > |, \"..\" or control characters";
inline constexpr const char* TeamNameReservedMessage = "\"Add New Team\" cannot be used as a Team Name";
inline constexpr const char* TeamNameBlankMessage = "A Team Name cannot be made of blanks only";
inline constexpr const char* TeamNameDotsMessage = "A Team Name cannot be made of dots only";
inline constexpr const char* TeamNameEdgeMessage = "A Team Name cannot start or end with a blank or a dot";
inline constexpr int MaxTeamNameLength = 60;
inline constexpr const char* TeamNameLongMessage = "A Team Name can have at most 60 characters";
inline constexpr const char* TeamNameSeparatorMessage =
    "A Team Name cannot hold \",\", \";\", \"=\" or \"*\": the players file would read it back differently";
// %1 is the character.
inline constexpr const char* TeamNameUnkeptMessage =
    "A Team Name cannot hold \"%1\": the players file would not keep it";

inline constexpr const char* PlayersFileLinkWarning =
    "This players file is a link to another file: it is not used as a team, nothing is read from it or saved "
    "into it";

// A ".txt" entry whose upper-cased name contains "PLAYERS".
bool IsPlayersFileName(const QString& fileName);
// The file name less its last 11 characters.
QString TeamNameOfFile(const QString& fileName);
// The team's file name: name + "Players.txt".
QString PlayersFileNameOf(const QString& teamName);

// Where name goes in names, kept in order without regard to case (after any
// equal names).
int SortedTeamPosition(const QStringList& names, const QString& name);

// Why name cannot be saved as a team, or an empty text when it can. What
// the coach typed must be what the file name, the team line and the list
// show: the name must not be empty, blank or dots only, must not start or
// end with a blank or a dot, must have at most 60 characters, must be
// usable as part of a file name on every platform, must read back from the
// team line unchanged (no separator, no character the reader drops), must
// not be "Add New Team", and must not equal any of otherTeams (the other
// teams of the list) ignoring case.
QString TeamNameProblem(const QString& name, const QStringList& otherTeams);

// A team is never read or written through a link: throws IoError
// (PlayersFileLinkWarning, naming the file) when path is one.
void RequireOwnPlayersFile(const QString& path);
