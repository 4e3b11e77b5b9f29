#pragma once
// What the benchmarks of the main window share: a program folder on the
// disk the benchmark is started from (a folder in /tmp may be a memory file
// system, where a sync is free) holding the shipped data files and a team
// "Squad" of 40 players, "Player 1" to "Player 40".

#include "platform/program_folder.h"
#include "platform/screen_size.h"
#include "shell/main_window.h"
#include "support/sound_recorder.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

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

// The main window on a program folder, offscreen on a 1280 x 1024 screen,
// with no box waiting for an answer, no document opened and the sounds
// recorded instead of played; activated as at start-up.
struct WindowOnFolder {
    explicit WindowOnFolder(const QString& folder) : Folder(folder)
    {
        Form.reset(CreateApplicationWindows().Form1);
        Form->FormActivate();
    }
    programfolder::FolderFake Folder;
    environment::ScreenFake Screen{QSize(1280, 1024)};
    msgbox::BoxFake Boxes;
    shell::OpenerFake Opener;
    SoundRecorder Sounds;
    std::unique_ptr<TForm1> Form; // last, so it goes first
};

} // namespace benchteam
