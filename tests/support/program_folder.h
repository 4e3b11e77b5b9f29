#pragma once
// Test helpers: a temporary program folder laid out like the real one, and
// the platform fakes every window test stands on.

#include "platform/clock.h"
#include "platform/locale_facts.h"
#include "platform/program_folder.h"
#include "platform/screen_size.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <string>

namespace testsupport {

// A program folder in a temporary directory holding copies of the shipped
// data files. The program reads it as the folder of its executable.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& subfolder = "Korvalindesset", bool withAssets = true)
    {
        path_ = dir_.path() + "/" + subfolder + "/";
        QDir().mkpath(path_);
        if (withAssets) {
            const QDir assets(KV_ASSETS_DIR);
            for (const QString& name : assets.entryList(QDir::Files)) {
                if (name != "README.md")
                    QFile::copy(assets.filePath(name), path_ + name);
            }
        }
        fake_.emplace(path_);
    }

    const QString& Path() const { return path_; }
    QString File(const QString& name) const { return path_ + name; }

    void Write(const QString& name, const QByteArray& content) const
    {
        QFile file(File(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(File(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Remove(const QString& name) const { QFile::remove(File(name)); }

private:
    QTemporaryDir dir_;
    QString path_;
    std::optional<programfolder::FolderFake> fake_; // the program works in path_
};

// An installed program's folders in a temporary directory: the shipped data
// files in share/korvalindesset, and the coach's folder, made empty. The
// program works in the coach's folder and reads the shipped files from the
// share folder, as an installed program does.
class InstalledFolders {
public:
    InstalledFolders()
    {
        shipped_ = dir_.path() + "/share/korvalindesset/";
        coach_ = dir_.path() + "/home/Korvalindesset/";
        QDir().mkpath(shipped_);
        QDir().mkpath(coach_);
        const QDir assets(KV_ASSETS_DIR);
        for (const QString& name : assets.entryList(QDir::Files)) {
            if (name != "README.md")
                QFile::copy(assets.filePath(name), shipped_ + name);
        }
        fake_.emplace(coach_, shipped_);
    }

    const QString& Coach() const { return coach_; }
    const QString& Shipped() const { return shipped_; }
    void WriteToCoach(const QString& name, const QByteArray& content) const
    {
        QFile file(coach_ + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

private:
    QTemporaryDir dir_;
    QString shipped_;
    QString coach_;
    std::optional<programfolder::FolderFake> fake_;
};

// The players file of a team as the editor writes it: the team line, two
// empty lines, the player lines, two empty lines (CR LF line ends).
inline QByteArray PlayersFile(const QString& team, const QStringList& players)
{
    QByteArray text = "TEAM = " + team.toLatin1() + "       ;TEAM NAME\r\n\r\n\r\n";
    for (const QString& player : players)
        text += player.toLatin1() + "\r\n";
    return text + "\r\n\r\n";
}

// The fakes of the message boxes and dialogs, the desktop's opener and the
// screen (1280 x 1024), installed at the first call for the rest of the test
// program and put back to their first state by every call; and the default
// locale facts.
inline void QuietPlatform()
{
    struct Fakes {
        msgbox::BoxFake Boxes;
        shell::OpenerFake Opener;
        environment::ScreenFake Screen;
    };
    static Fakes fakes;
    fakes.Boxes.Answers.clear();
    fakes.Boxes.History.clear();
    fakes.Boxes.Print = nullptr;
    fakes.Boxes.SaveFile = nullptr;
    fakes.Boxes.Menu = nullptr;
    fakes.Opener.Requests.clear();
    fakes.Opener.ViewerAvailable = true;
    fakes.Screen.Size = QSize(1280, 1024);
    environment::SetLocale(environment::LocaleFacts{});
}

// The fakes installed now, to script or read.
inline msgbox::BoxFake& Boxes()
{
    return *msgbox::BoxFake::Installed();
}
inline shell::OpenerFake& Opener()
{
    return *shell::OpenerFake::Installed();
}

} // namespace testsupport
