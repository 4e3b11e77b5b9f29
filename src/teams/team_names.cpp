#include "teams/team_names.h"

#include "platform/ansi_text.h"

#include <algorithm>

bool IsPlayersFileName(const QString& fileName)
{
    return fileName.endsWith(".txt", Qt::CaseInsensitive) && fileName.toUpper().contains("PLAYERS");
}

QString TeamNameOfFile(const QString& fileName) { return fileName.left(std::max<qsizetype>(0, fileName.size() - 11)); }

QString PlayersFileNameOf(const QString& teamName) { return teamName + PlayersFileSuffix; }

int SortedTeamPosition(const QStringList& names, const QString& name)
{
    int position = 0;
    while (position < names.size() && names[position].compare(name, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

QString TeamNameProblem(const QString& name, const QStringList& otherTeams)
{
    if (name.isEmpty())
        return TeamNameEmptyMessage;
    const bool unusable = name.contains("..") || !ansi::IsAnsi(name) ||
                          std::any_of(name.begin(), name.end(), [](QChar c) {
                              return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
                                     QStringView(u"\\/:*?\"<>|").contains(c);
                          });
    if (unusable)
        return TeamNameUnusableMessage;
    if (name.compare(AddNewTeamEntry, Qt::CaseInsensitive) == 0)
        return TeamNameReservedMessage;
    for (const QString& other : otherTeams) {
        if (name.compare(other, Qt::CaseInsensitive) == 0)
            return TeamNameTakenMessage;
    }
    return {};
}
