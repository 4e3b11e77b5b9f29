#pragma once
// What the benchmarks of the main window share: a program folder on the
// disk the benchmark is started from (a folder in /tmp may be a memory file
// system, where a sync is free) holding the shipped data files and a team
// "Squad" of 40 players, "Player 1" to "Player 40".

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace benchteam {

// Fills dir with the program folder; its path (ending in "/"), or an empty
// string when the team's file could not be written.
inline QString MakeTeamFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.path() + "/Korvalindesset/";
    QDir().mkpath(folder);
    for (const QString& name : QDir(KV_ASSETS_DIR).entryList(QDir::Files))
        QFile::copy(QString(KV_ASSETS_DIR) + "/" + name, folder + name);
    QByteArray team = "TEAM = Squad       ;TEAM NAME\r\n\r\n\r\n";
    for (int k = 1; k <= 40; ++k)
        team += "Player " + QByteArray::number(k) + ", " + QByteArray::number(k) + ", 70\r\n";
    QFile file(folder + "SquadPlayers.txt");
    if (!file.open(QIODevice::WriteOnly) || file.write(team) != team.size())
        return {};
    return folder;
}

} // namespace benchteam
