#pragma once
// Every handler body runs inside Guarded(): an IoError or ConvertError ends
// the handler and is shown as the standard error box (program title, error
// icon, the error's text). No exception ever crosses Qt's event loop.

#include <functional>

class QWidget;

// Returns true when the body ran to its end.
bool Guarded(QWidget* parent, const std::function<void()>& body);

// The standard error box with an error's text (in the local code page).
void ShowErrorBox(QWidget* parent, const char* what);

// The title of the standard error box.
inline constexpr const char* ProgramTitle = "Korvalindesset";
