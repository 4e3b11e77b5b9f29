#pragma once
// Hands a document or web address to the system's default opener, without
// waiting. Tests record the requests instead.

#include <QString>
#include <vector>

namespace shell {

// Opens a local file (absolute path) with its default application. False
// when no application for its type is set up (on Linux: none that xdg-open
// would start), or the request could not be handed over.
bool OpenDocument(const QString& path);
// Opens a web address in the default browser.
void OpenUrl(const QString& url);

void EnableTestMode(bool on = true);
// In test mode: what OpenDocument answers (true unless set).
void SetTestViewerAvailable(bool available);
std::vector<QString>& Requests();

}  // namespace shell
