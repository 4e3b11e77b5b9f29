#pragma once
// Hands a document or web address to the system's default opener, without
// waiting. Tests install an OpenerFake, which records the requests instead.

#include "platform/scoped_fake.h"

#include <QString>
#include <vector>

namespace shell {

// Opens a local file (absolute path) with its default application. False
// when no application for its type is set up (on Linux: none that xdg-open
// would start), or the request could not be handed over.
bool OpenDocument(const QString& path);
// Opens a web address in the default browser.
void OpenUrl(const QString& url);

// Records the requests while it lives; nothing is opened. OpenDocument
// answers ViewerAvailable.
struct OpenerFake : ScopedFake<OpenerFake> {
    std::vector<QString> Requests;
    bool ViewerAvailable = true;
};

} // namespace shell
