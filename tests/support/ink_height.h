#pragma once
// Measuring drawn text in a picture: every text of the gym display is drawn
// on black, so its ink is the rows with a bright pixel.

#include <QImage>
#include <QRect>
#include <algorithm>

namespace testsupport {

// Rows of box from the first to the last in which some pixel is bright.
inline int InkHeight(const QImage& image, const QRect& box)
{
    int top = -1;
    int bottom = -1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace testsupport
