#pragma once
// Test helpers: a temporary program folder laid out like the real one, and
// the test-mode switches of the platform layer.

#include "platform/clock.h"
#include "platform/environment.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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
        environment::SetExecutableFolderOverride(path_);
    }
    ~ProgramFolder() { environment::SetExecutableFolderOverride(QString()); }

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

// Turns on the test modes of message boxes and the shell opener and clears
// what they recorded.
inline void QuietPlatform()
{
    msgbox::EnableTestMode(true);
    msgbox::ClearHistory();
    msgbox::ScriptAnswers({});
    shell::EnableTestMode(true);
    shell::Requests().clear();
    environment::SetScreenSizeOverride(QSize(1280, 1024));
    environment::LocaleFacts facts;
    environment::SetLocale(facts);
}

}  // namespace testsupport
