#pragma once
// A QR code of a text (the spotters' address), drawn black on white with a
// quiet zone of four modules, each module a square of moduleSize pixels.

#include <QImage>
#include <QString>

// A null image when the text cannot be encoded.
QImage QrPicture(const QString& text, int moduleSize);
