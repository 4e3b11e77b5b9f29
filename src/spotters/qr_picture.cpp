#include "spotters/qr_picture.h"

#include <QPainter>
#include <qrencode.h>

// Encodes the text's UTF-8 bytes as a QR code, letting the library choose the version, with medium
// error correction. Each dark module is painted as a moduleSize square, shifted by the four-module
// quiet zone, on a white image.
QImage QrPicture(const QString& text, int moduleSize)
{
    const QByteArray bytes = text.toUtf8();
    QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    constexpr int Quiet = 4;
    const int modules = code->width;
    // A 25-module code at moduleSize 8 gives (25 + 8) × 8 = 264 pixels a side.
    const int side = (modules + 2 * Quiet) * moduleSize;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        for (int y = 0; y < modules; ++y) {
            for (int x = 0; x < modules; ++x) {
                // The lowest bit of each module's byte is set for black.
                if (code->data[y * modules + x] & 1)
                    painter.fillRect((x + Quiet) * moduleSize, (y + Quiet) * moduleSize, moduleSize, moduleSize,
                                     Qt::black);
            }
        }
    }
    QRcode_free(code);
    return picture;
}
