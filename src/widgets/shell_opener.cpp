#include "widgets/shell_opener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace shell {

namespace {

// Whether the desktop has an application for the file's type. Only Linux
// and the other freedesktop systems can be asked (through xdg-mime, the
// tool xdg-open itself consults); elsewhere the opener's answer tells.
bool HasApplicationFor(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query,
                  {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return true; // no answer: let the opener try
    }
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}
} // namespace

bool OpenDocument(const QString& path)
{
    if (OpenerFake* fake = OpenerFake::Installed()) {
        fake->Requests.push_back(path);
        return fake->ViewerAvailable;
    }
    return HasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenUrl(const QString& url)
{
    if (OpenerFake* fake = OpenerFake::Installed()) {
        fake->Requests.push_back(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

} // namespace shell
