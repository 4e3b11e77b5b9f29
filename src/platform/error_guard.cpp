/*
 * Runs a handler body and turns any std::exception it throws into an error message box, returning
 * whether the body finished. Exceptions of other types pass through.
 */
#include "platform/error_guard.h"

#include "platform/errors.h"
#include "platform/message_box.h"

#include <QString>

bool Guarded(QWidget* parent, const std::function<void()>& body)
{
    QString text;
    try {
        body();
        return true;
    } catch (const IoError& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (const ConvertError& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    }
    msgbox::Show(parent, ProgramTitle, text, msgbox::Icon::Error, msgbox::Ok);
    return false;
}
