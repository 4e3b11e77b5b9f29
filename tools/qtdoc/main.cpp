// qtdoc: makes the program's logo and turns the help document's HTML into an A4 PDF.
//
//   qtdoc logo OUT.bmp [SCALE]          draw the 162 x 91 logo (SCALE times larger for print)
//   qtdoc icon OUT.png SIZE             draw the logo's artwork as a square SIZE x SIZE icon
//   qtdoc pdf IN.html OUT.pdf           lay out IN.html on A4 pages (images next to IN.html)
//   qtdoc check FILE...                 load pictures as the program does and print their sizes
//
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "qtdoc: %s\n", qPrintable(message));
    return 1;
}

// A runner in full stride facing right, on a 20 x 20 grid (the same pose as the button glyph).
void drawRunner(QPainter& p, const QPointF& origin, qreal scale, const QColor& colour)
{
    auto at = [&](qreal x, qreal y) { return origin + QPointF(x, y) * scale; };
    QPen pen(colour, 2.0 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QColor far = colour;
    far.setAlphaF(0.55);
    QPen farPen = pen;
    farPen.setColor(far);
    p.setPen(farPen);
    p.drawPolyline(QList<QPointF>{at(11.4, 6.9), at(8.4, 9.2), at(6.2, 11.0)});
    p.drawPolyline(QList<QPointF>{at(9.0, 11.6), at(6.8, 14.6), at(3.0, 12.6)});
    QPen body = pen;
    body.setWidthF(2.3 * scale);
    p.setPen(body);
    p.drawLine(at(11.6, 6.0), at(9.0, 11.6));
    p.setPen(pen);
    p.drawPolyline(QList<QPointF>{at(9.0, 11.6), at(13.0, 13.4), at(12.6, 17.8), at(14.2, 18.0)});
    p.drawPolyline(QList<QPointF>{at(11.4, 6.9), at(14.2, 9.0), at(16.6, 7.2)});
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at(12.6, 3.2), 2.25 * scale, 2.25 * scale);
    p.setBrush(Qt::NoBrush);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const qreal dir = to.x() > from.x() ? 1.0 : -1.0;
    QPainterPath head;
    head.moveTo(to + QPointF(dir * 1.5, 0));
    head.lineTo(to + QPointF(-dir * 5.0, -3.2));
    head.lineTo(to + QPointF(-dir * 5.0, 3.2));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
    p.setBrush(Qt::NoBrush);
}

// The logo: a 20 m shuttle between two end lines above the program's name.
QImage makeLogo(int scale)
{
    QImage image(162 * scale, 91 * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QColor navy(20, 45, 110);
    const QColor green(0, 140, 60);
    const QColor red(200, 30, 30);

    // track: floor and two end lines
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    p.drawLine(QPointF(8, 48.5), QPointF(154, 48.5));
    p.setPen(QPen(navy, 3.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12, 8), QPointF(12, 52));
    p.drawLine(QPointF(150, 8), QPointF(150, 52));

    // out and back
    drawArrow(p, QPointF(22, 14), QPointF(138, 14), green);
    drawArrow(p, QPointF(140, 24), QPointF(24, 24), red);
    drawRunner(p, QPointF(66, 26.4), 1.2, Qt::black);
    // a little dash trail behind the runner
    p.setPen(QPen(QColor(160, 160, 160), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(54 - i * 2, 36 + i * 4), QPointF(62 - i * 2, 36 + i * 4));

    // the name, as large as fits
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(20);
    const QString name = QStringLiteral("Korvalindesset");
    while (QFontMetricsF(font).horizontalAdvance(name) > 150 && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(navy);
    p.drawText(QRectF(0, 53, 162, 26), Qt::AlignHCenter | Qt::AlignVCenter, name);

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, 78, 162, 12), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("multistage shuttle test"));
    p.end();
    return image;
}

// The icon: the logo's shuttle (end lines, out and back arrows, runner) on a
// rounded white tile, drawn on a 32 x 32 grid scaled to the size.
QImage makeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    const QColor navy(20, 45, 110);
    const QColor green(0, 140, 60);
    const QColor red(200, 30, 30);

    p.setPen(QPen(navy, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.6, 0.6, 30.8, 30.8), 5.0, 5.0);
    p.setBrush(Qt::NoBrush);

    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    p.drawLine(QPointF(4.5, 27.4), QPointF(27.5, 27.4));
    p.setPen(QPen(navy, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5.2, 4.5), QPointF(5.2, 28.0));
    p.drawLine(QPointF(26.8, 4.5), QPointF(26.8, 28.0));

    drawArrow(p, QPointF(9.0, 7.6), QPointF(21.0, 7.6), green);
    drawArrow(p, QPointF(23.0, 12.6), QPointF(11.0, 12.6), red);
    drawRunner(p, QPointF(8.4, 13.6), 0.72, Qt::black);
    p.end();
    return image;
}

int writeIcon(const QString& out, int size)
{
    if (size < 16)
        return fail(QStringLiteral("the icon size must be 16 or more"));
    if (!makeIcon(size).save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %d x %d\n", qPrintable(out), size, size);
    return 0;
}

int writeLogo(const QString& out, int scale)
{
    if (scale < 1)
        return fail(QStringLiteral("the scale must be a whole number from 1 up"));
    const QImage logo = makeLogo(scale);
    // Qt writes 32-bit pictures as 24-bit uncompressed BMP; PNG for any other suffix.
    if (!logo.save(out))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %d x %d\n", qPrintable(out), logo.width(), logo.height());
    return 0;
}

int writePdf(const QString& in, const QString& out)
{
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(in));
    const QString html = QString::fromUtf8(file.readAll());

    QTextDocument doc;
    // Pictures named in the page are taken from the page's own folder.
    const QDir folder = QFileInfo(in).absoluteDir();
    const QStringList pictures = folder.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : pictures) {
        QImage image(folder.filePath(name));
        if (image.isNull())
            return fail(QStringLiteral("cannot read %1").arg(folder.filePath(name)));
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSizeF(10.0);
    doc.setDefaultFont(base);
    doc.setHtml(html);

    QPdfWriter writer(out);
    writer.setTitle(QStringLiteral("Korvalindesset - Help"));
    writer.setCreator(QStringLiteral("Korvalindesset"));
    writer.setResolution(300);
    // QTextDocument::print() keeps 2 cm margins of its own and numbers the pages.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    doc.print(&writer);
    if (!QFileInfo(out).exists() || QFileInfo(out).size() == 0)
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s written\n", qPrintable(out));
    return 0;
}

int check(const QStringList& files)
{
    int bad = 0;
    for (const QString& f : files) {
        QPixmap pixmap;
        QImage image;
        if (!pixmap.load(f) || !image.load(f)) {
            std::printf("%s: NOT LOADED\n", qPrintable(f));
            ++bad;
            continue;
        }
        std::printf("%s: %d x %d, depth %d\n", qPrintable(f), pixmap.width(), pixmap.height(), image.depth());
    }
    return bad ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("logo"))
        return writeLogo(args[1], args.size() == 3 ? args[2].toInt() : 1);
    if (args.size() == 3 && args[0] == QLatin1String("icon"))
        return writeIcon(args[1], args[2].toInt());
    if (args.size() == 3 && args[0] == QLatin1String("pdf"))
        return writePdf(args[1], args[2]);
    if (args.size() >= 2 && args[0] == QLatin1String("check"))
        return check(args.mid(1));
    return fail(
        QStringLiteral("usage: qtdoc logo OUT.bmp [SCALE] | icon OUT.png SIZE | pdf IN.html OUT.pdf | check FILE..."));
}
