/*
 * Maps between team names and players file names, and decides whether a name may be saved.
 * TeamNameProblem runs its checks in a fixed order and reports the first one that fails. Its last
 * checks are a round trip through the players-file team line via FirstUnkept, the reserved entry
 * and the other teams. RequireOwnPlayersFile refuses links.
 */
#include "teams/team_names.h"

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/utf8_text.h"
#include "teams/players_file.h"

#include <QDir>

#include <algorithm>

bool IsPlayersFileName(const QString& fileName)
{
    return fileName.endsWith(".txt", Qt::CaseInsensitive) && fileName.toUpper().contains("PLAYERS");
}

QString TeamNameOfFile(const QString& fileName)
{
    // 11 is the length of PlayersFileSuffix, so "RedPlayers.txt" gives "Red". A name shorter than
    // 11 characters gives an empty text.
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 11));
}

QString PlayersFileNameOf(const QString& teamName)
{
    return teamName + PlayersFileSuffix;
}

int SortedTeamPosition(const QStringList& names, const QString& name)
{
    int position = 0;
    // Walks past every name that sorts before or equal to name. With "Ant", "bee", "Cat", the name
    // "Bee" goes to 2, after "bee".
    while (position < names.size() && names[position].compare(name, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

namespace {

bool OnlyOf(const QString& name, QChar c)
{
    return std::all_of(name.begin(), name.end(), [c](QChar x) { return x == c; });
}

bool IsEdge(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('.');
}

// The first character of name that the team line does not give back, or
// nothing when the line reads back as name.
QString FirstUnkept(const QString& name)
{
    LineFields fields;
    const std::string bytes = utf8::Bytes(name);
    const std::string line = TeamLine(bytes);
    ClassifyPlayersLine(fields, line);
    // The name is kept only when the built line still classifies as a team line and its second
    // field holds exactly the same bytes.
    if (IsTeamLine(fields, line) && fields[1] == bytes)
        return {};
    const std::string unkept = FirstUnkeptCharacter(bytes);
    // When no single character can be named, "?" still makes the result non-empty, so the name is
    // refused.
    return unkept.empty() ? QStringLiteral("?") : utf8::Text(unkept);
}

} // namespace

QString TeamNameProblem(const QString& name, const QStringList& otherTeams)
{
    if (name.isEmpty())
        return TeamNameEmptyMessage;
    if (OnlyOf(name, QLatin1Char(' ')))
        return TeamNameBlankMessage;
    if (OnlyOf(name, QLatin1Char('.')))
        return TeamNameDotsMessage;
    // Reached only after the blank-only and dots-only checks, so "..." gets the dots message
    // rather than this one.
    if (IsEdge(name.front()) || IsEdge(name.back()))
        return TeamNameEdgeMessage;
    if (name.size() > MaxTeamNameLength)
        return TeamNameLongMessage;
    // "*" is also unusable in a file name, but this check comes first, so it gets the separator
    // message.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return QStringView(u",;=*").contains(c); }))
        return TeamNameSeparatorMessage;
    const bool unusable = name.contains("..") || std::any_of(name.begin(), name.end(), [](QChar c) {
                              return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
                                     QStringView(u"\\/:*?\"<>|").contains(c);
                          });
    if (unusable)
        return TeamNameUnusableMessage;
    if (const QString c = FirstUnkept(name); !c.isEmpty())
        return QString::fromLatin1(TeamNameUnkeptMessage).arg(c);
    if (name.compare(AddNewTeamEntry, Qt::CaseInsensitive) == 0)
        return TeamNameReservedMessage;
    for (const QString& other : otherTeams) {
        if (name.compare(other, Qt::CaseInsensitive) == 0)
            return TeamNameTakenMessage;
    }
    return {};
}

void RequireOwnPlayersFile(const QString& path)
{
    if (filecheck::IsLink(path))
        throw IoError(PlayersFileLinkWarning, QDir::toNativeSeparators(path).toStdString());
}
