/*
 * Returns the installed ScreenFake's size, else the primary screen's, else 1280x1024 when Qt
 * reports no screen.
 */
#include "platform/screen_size.h"

#include <QGuiApplication>
#include <QScreen>

namespace environment {

QSize ScreenSize()
{
    if (const ScreenFake* fake = ScreenFake::Installed())
        return fake->Size;
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(1280, 1024);
}

} // namespace environment
