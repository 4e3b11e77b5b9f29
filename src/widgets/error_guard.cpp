/*
 * Runs a handler body and turns any std::exception it throws into the standard error box, so the
 * caller learns only whether the body finished.
 */
#include "widgets/error_guard.h"

#include "widgets/message_box.h"

#include <QString>

void ShowErrorBox(QWidget* parent, const char* what)
{
    msgbox::Show(parent, ProgramTitle, QString::fromLocal8Bit(what), msgbox::Icon::Error, msgbox::Ok);
}

bool Guarded(QWidget* parent, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        // IoError, ConvertError and every other error alike.
        ShowErrorBox(parent, e.what());
    }
    return false;
}
