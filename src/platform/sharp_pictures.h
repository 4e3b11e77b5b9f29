#pragma once
// Pictures for High-DPI screens. Beside a picture "Name.bmp" may lie
// "Name@2x.bmp", the same picture drawn at twice the size; on a screen whose
// device pixel ratio is above 1 (a desktop scaled to 125 %, 200 %, ...) that
// one is drawn, at the first one's size, so glyphs and logo stay sharp.

#include <QPixmap>
#include <QString>

namespace sharppictures {

// "Name@2x.bmp" beside path "Name.bmp"; empty for a name without a suffix.
QString DoubleSizeName(const QString& path);

// The file to draw at ratio: the double-size picture where ratio is above 1
// and it exists, else path itself.
QString PictureForRatio(const QString& path, qreal ratio);

// The picture of path for ratio, at path's size (a null pixmap when neither
// file can be read).
QPixmap LoadForRatio(const QString& path, qreal ratio);

} // namespace sharppictures
