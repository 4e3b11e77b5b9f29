#pragma once
// Hands a document or web address to the system's default opener, without
// waiting. Tests record the requests instead.

#include <QString>
#include <vector>

namespace shell {

// Opens a local file (absolute path) with its default application.
void OpenDocument(const QString& path);
// Opens a web address in the default browser.
void OpenUrl(const QString& url);

void EnableTestMode(bool on = true);
std::vector<QString>& Requests();

}  // namespace shell
