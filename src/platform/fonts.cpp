/*
 * Turns a face name from the layout into an installed family. The face itself is used where
 * installed; otherwise a Liberation face of the same kind, picked from the name; otherwise Qt's
 * default family. Each name is looked up once and then cached. LayoutFont sizes the resolved face
 * by character height, and WithCellHeight sizes a font by the height of its text cell.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <cmath>

namespace fonts {

namespace {

enum class Kind { Sans, Serif, Mono };

// Only these exact names count, ignoring case, so "Arial" or a name that exists nowhere is Sans.
Kind KindOf(const QString& faceName)
{
    static const char* const serif[] = {"Times New Roman", "Times", "MS Serif", "Serif", "Georgia", "Book Antiqua"};
    static const char* const mono[] = {"Courier New", "Courier", "Lucida Console", "Monospace", "Fixedsys"};
    for (const char* name : serif)
        if (faceName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return Kind::Serif;
    for (const char* name : mono)
        if (faceName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return Kind::Mono;
    return Kind::Sans;
}

QString Lookup(const QString& faceName)
{
    if (!faceName.isEmpty() && QFontDatabase::hasFamily(faceName))
        return faceName;
    const Kind kind = KindOf(faceName);
    const QString standIn = kind == Kind::Serif  ? QStringLiteral("Liberation Serif")
                            : kind == Kind::Mono ? QStringLiteral("Liberation Mono")
                                                 : QStringLiteral("Liberation Sans");
    if (QFontDatabase::hasFamily(standIn))
        return standIn;
    return QFont().family();
}

} // namespace

QString ResolveFace(const QString& faceName)
{
    // Texts are drawn at every beep: ask the font database once per name.
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(faceName);
    if (it == resolved.constEnd())
        it = resolved.insert(faceName, Lookup(faceName));
    return *it;
}

QFont LayoutFont(const QString& faceName, int pixelSize)
{
    QFont font(ResolveFace(faceName));
    font.setStyleHint(KindOf(faceName) == Kind::Serif ? QFont::Serif : QFont::SansSerif);
    // A zero or negative size becomes 1 pixel, so the font always gets a valid pixel size.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    return font;
}

QFont WithCellHeight(QFont font, int cellHeight)
{
    constexpr int probe = 100;
    font.setPixelSize(probe);
    const double cell = QFontMetricsF(font).ascent() + QFontMetricsF(font).descent();
    // The size is scaled from the 100-pixel probe: if ascent plus descent is 115 at 100 px, a
    // 23-pixel cell gives round(23*100/115) = 20 px.
    int pixels = cell > 0 ? int(std::lround(double(cellHeight) * probe / cell)) : cellHeight;
    pixels = pixels > 0 ? pixels : 1;
    font.setPixelSize(pixels);
    // Rounded metrics can land a pixel off; take the size whose cell is nearest.
    for (int step : {-1, 1}) {
        // Each neighbour is compared with font as it now stands, so the +1 step is weighed against
        // whichever of pixels and pixels-1 won.
        QFont other = font;
        if (pixels + step < 1)
            continue;
        other.setPixelSize(pixels + step);
        const QFontMetricsF now(font), then(other);
        if (std::abs(then.ascent() + then.descent() - cellHeight) < std::abs(now.ascent() + now.descent() - cellHeight))
            font = other;
    }
    return font;
}

QFont WindowFont()
{
    return LayoutFont("MS Sans Serif", 11);
}

} // namespace fonts
