#pragma once
// The size of the primary screen, which the windows are laid out for.
// Tests install a ScreenFake.

#include "platform/scoped_fake.h"

#include <QSize>

namespace environment {

// Size of the primary screen in pixels.
QSize ScreenSize();

// A screen of the given size, in place while it lives.
struct ScreenFake : ScopedFake<ScreenFake> {
    explicit ScreenFake(QSize size = QSize(1280, 1024)) : Size(size) {}
    QSize Size;
};

} // namespace environment
