/*
 * Picks between a picture and its "@2x" twin by device pixel ratio. LoadForRatio marks a loaded
 * twin as ratio 2, so it lays out at the original's size.
 */
#include "platform/sharp_pictures.h"

#include <QFileInfo>

namespace sharppictures {

QString DoubleSizeName(const QString& path)
{
    const qsizetype dot = path.lastIndexOf('.');
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    // No usable suffix: "dir/.bmp" (dot 4, slash 3) or "a.b/c" (dot 1, slash 3) both give an empty
    // name.
    if (dot <= slash + 1)
        return QString();
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QString PictureForRatio(const QString& path, qreal ratio)
{
    if (ratio <= 1.0)
        return path;
    const QString sharp = DoubleSizeName(path);
    return !sharp.isEmpty() && QFileInfo(sharp).isFile() ? sharp : path;
}

QPixmap LoadForRatio(const QString& path, qreal ratio)
{
    const QString chosen = PictureForRatio(path, ratio);
    QPixmap picture(chosen);
    if (!picture.isNull() && chosen != path)
        picture.setDevicePixelRatio(2.0);
    return picture;
}

} // namespace sharppictures
