/*
 * Implements the shared drawing helpers on top of QPainter. CanvasPainter copies a CanvasState's
 * pen, brush and font into a new painter and back out when it is destroyed, so settings made by
 * one handler reach the next. Every pen is built by CanvasPen, so colour, width and dotted changes
 * all keep its cap and join rules. Text goes through FontPointSize and SlantedPositions and is
 * drawn as opaque cells.
 */
#include "track/drawing.h"

#include "platform/fonts.h"
#include "platform/utf8_text.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

CanvasState::CanvasState() : Pen(CanvasPen(Qt::black, 1)) {}

CanvasPainter::CanvasPainter(QImage& picture, CanvasState& state) : state_(state)
{
    // A null picture is never begun, so the painter stays inactive and the destructor leaves state
    // untouched.
    if (picture.isNull())
        return;
    begin(&picture);
    setPen(state_.Pen);
    setBrush(state_.Brush);
    setFont(state_.Font);
}

CanvasPainter::~CanvasPainter()
{
    if (!isActive())
        return;
    state_.Pen = pen();
    state_.Brush = brush();
    state_.Font = font();
    end();
}

QPen CanvasPen(const QColor& colour, int width)
{
    QPen pen(colour);
    pen.setWidth(width);
    if (width <= 1) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

void SetPen(QPainter& canvas, const QColor& colour, int width)
{
    canvas.setPen(CanvasPen(colour, width));
}

void SetPenColour(QPainter& canvas, const QColor& colour)
{
    // Rebuilt through CanvasPen, so a dotted pen comes back solid and the cap style follows the
    // kept width.
    SetPen(canvas, colour, canvas.pen().width());
}

void SetPenWidth(QPainter& canvas, int width)
{
    SetPen(canvas, canvas.pen().color(), width);
}

void SetPenDotted(QPainter& canvas, bool dotted)
{
    // Starting from a fresh CanvasPen drops any earlier dash pattern, so dotted = false gives a
    // solid pen again.
    QPen pen = CanvasPen(canvas.pen().color(), canvas.pen().width());
    if (dotted) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({1.0, 1.0});
        // A thin dotted line is drawn pixel by pixel rather than stroked: the
        // same dots, many times faster.
        pen.setCosmetic(pen.width() <= 1);
    }
    canvas.setPen(pen);
}

int FontPointSize(int size)
{
    // size x 62 / 100 in whole numbers, so halves are exact halves.
    const std::int64_t scaled = std::int64_t(size) * 62;
    std::int64_t whole = scaled / 100;
    std::int64_t rest = scaled % 100;
    // Integer division truncates towards zero, so for a negative size the pair is shifted to the
    // floor with rest in 0..99. For example, -1 gives -62, then whole -1 and rest 38, and the
    // result is -1.
    if (rest < 0) {
        whole -= 1;
        rest += 100;
    }
    // Halves go to the even neighbour: 25 gives 1550, whole 15 and rest 50, and the odd 15 becomes
    // 16.
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        whole += 1;
    return int(whole);
}

std::vector<QPoint> SlantedPositions(int x, int y, int angle, int textWidth, int charCount)
{
    std::vector<QPoint> positions;
    if (charCount <= 0)
        return positions;
    const int step = textWidth / charCount;
    // Example: textWidth 50, charCount 4 and angle 45 give step 12, slope about 12 and dy -12. The
    // characters then sit at (x, y), (x + 12, y - 12) and so on, so a positive angle climbs.
    const double slope = std::tan(double(angle) * std::numbers::pi / 180.0) * double(step);
    const double dy = -std::nearbyint(slope); // the default rounding mode takes halves to even
    constexpr double lowest = double(std::numeric_limits<int>::min());
    constexpr double highest = double(std::numeric_limits<int>::max());
    positions.reserve(std::size_t(charCount));
    for (int i = 0; i < charCount; ++i) {
        const double px = double(x) + double(i) * double(step);
        const double py = double(y) + double(i) * dy;
        // The loop stops at the first position outside the int range, so every later character is
        // left out too and fewer positions than charCount come back.
        if (!std::isfinite(py) || px < lowest || px > highest || py < lowest || py > highest)
            break;
        positions.emplace_back(int(px), int(py));
    }
    return positions;
}

namespace {

QFont TextFont(QFont font, const QString& faceName, int size)
{
    font.setFamily(fonts::ResolveFace(faceName));
    const int points = FontPointSize(size);
    // Sizes of 0 or below give a point size of 0 or below, which is raised to 1.
    font.setPointSize(points > 0 ? points : 1);
    return font;
}

// One opaque text cell with its top-left corner at (x, y).
void DrawCell(QPainter& canvas, const QFontMetrics& metrics, int x, int y, const QString& text)
{
    canvas.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), canvas.brush());
    // The text is placed on its baseline at y + ascent, so (x, y) is the cell's top-left corner,
    // matching the filled rectangle.
    canvas.drawText(x, y + metrics.ascent(), text);
}

} // namespace

void DrawTextAt(QPainter& canvas, const std::string& text, int x, int y, int angle, const QString& faceName, int size,
                int /*ignored*/, QColor fontColour, QColor backgroundColour)
{
    // Text is drawn with the pen, so the pen carries the font colour while
    // the text is drawn; the remembered pen and brush come back afterwards.
    const QPen rememberedPen = canvas.pen();
    const QBrush rememberedBrush = canvas.brush();

    canvas.setFont(TextFont(canvas.font(), faceName, size));
    canvas.setPen(QPen(fontColour));
    canvas.setBrush(QBrush(backgroundColour));
    const QFontMetrics metrics = canvas.fontMetrics();
    const QString characters = utf8::Text(text);

    if (angle == 0) {
        // Angle 0 draws one cell even for an empty text, with zero width; a slanted empty text
        // draws nothing.
        DrawCell(canvas, metrics, x, y, characters);
    } else if (!characters.isEmpty()) {
        const int count = int(characters.size());
        const std::vector<QPoint> positions =
            SlantedPositions(x, y, angle, metrics.horizontalAdvance(characters), count);
        for (std::size_t i = 0; i < positions.size(); ++i)
            DrawCell(canvas, metrics, positions[i].x(), positions[i].y(), characters.mid(qsizetype(i), 1));
    }

    canvas.setPen(rememberedPen);
    canvas.setBrush(rememberedBrush);
}

QSize TextExtent(QPainter& canvas, const std::string& text, const QString& faceName, int size)
{
    // Metrics are built for the painter's device from a copy of its font, so the painter's font is
    // left unchanged here.
    const QFontMetrics metrics(TextFont(canvas.font(), faceName, size), canvas.device());
    return QSize(metrics.horizontalAdvance(utf8::Text(text)), metrics.height());
}

void DrawLineBetween(QPainter& canvas, int x1, int y1, int x2, int y2)
{
    canvas.drawLine(x1, y1, x2, y2);
}

void DrawBox(QPainter& canvas, int left, int top, int right, int bottom)
{
    DrawLineBetween(canvas, left, top, right, top);
    DrawLineBetween(canvas, left, top, left, bottom);
    DrawLineBetween(canvas, left, bottom, right, bottom);
    DrawLineBetween(canvas, right, top, right, bottom);
}

void ClearToWhite(QPainter& canvas)
{
    canvas.setBrush(QBrush(Qt::white));
    const QPaintDevice* device = canvas.device();
    // An inactive painter has no device. Then nothing is filled, but the brush is still white.
    if (device)
        canvas.fillRect(QRect(0, 0, device->width(), device->height()), canvas.brush());
}

void ClearToWhite(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    QPainter canvas(&bitmap);
    ClearToWhite(canvas);
}

void ClearToWhite(QImage& bitmap, CanvasState& state)
{
    CanvasPainter canvas(bitmap, state);
    if (canvas.isActive())
        ClearToWhite(canvas);
    else
        state.Brush = QBrush(Qt::white);
}
