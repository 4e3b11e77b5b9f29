#pragma once
// Whether the program's sound works, for the notice in the main window. The
// output reports every change (from any thread); the window watches it and
// asks for a new try at every Start, pause and resume.

#include <QObject>
#include <functional>

namespace sound_status {

// The sound works (true until the output says otherwise).
bool Works();
// The output reports whether it works; watchers hear of a change.
void Report(bool works);
// Calls notify(works) on context's thread after every change, while
// context lives.
void Watch(QObject* context, std::function<void(bool)> notify);
// Opens the output afresh unless it works. With test players installed and
// no stream opener of the tests, there is no output to open.
void Retry();

} // namespace sound_status
