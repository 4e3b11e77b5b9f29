/*
 * Hands files and addresses to QDesktopServices. While the process-wide test flag is on, they are
 * appended to Requests instead; nothing here clears that list.
 */
#include "platform/shell_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {

namespace {
bool& Testing()
{
    static bool on = false;
    return on;
}
}  // namespace

std::vector<QString>& Requests()
{
    static std::vector<QString> requests;
    return requests;
}

void EnableTestMode(bool on) { Testing() = on; }

void OpenDocument(const QString& path)
{
    if (Testing()) {
        Requests().push_back(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenUrl(const QString& url)
{
    if (Testing()) {
        Requests().push_back(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

}  // namespace shell
