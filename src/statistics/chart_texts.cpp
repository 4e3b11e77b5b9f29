/*
 * Measures and paints the chart's free-standing texts in one font derived from the painter's own:
 * single strings turned about a corner, and framed boxes of several lines. It also finds a spot
 * for such a box beside a point. The measuring functions use font metrics on the painter's device,
 * so their outlines and sizes match what the drawing functions paint. A caller measures first,
 * picks a place with PlaceBesidePoint, then draws. Both drawing functions save and restore the
 * painter, so their font, pen, brush and transform changes stay local.
 */
#include "statistics/chart_texts.h"

#include "platform/fonts.h"
#include "platform/utf8_text.h"
#include "track/drawing.h"

#include <QFontMetrics>
#include <QTransform>
#include <algorithm>

namespace {

// Shifts box, keeping its size, so that it lies within area. When box is wider or taller than
// area, the max keeps the clamp's upper bound from falling below its lower one, so the box's left
// or top edge is laid on area's. Example: area spans 0..99 across and a 30-wide box sits at left
// 85; the upper bound is 99 - 30 + 1 = 70, so left becomes 70.
QRect Inside(QRect box, const QRect& area)
{
    box.moveLeft(std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - box.width() + 1)));
    box.moveTop(std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - box.height() + 1)));
    return box;
}

} // namespace

QFont ChartFont(const QPainter& canvas, int size)
{
    QFont font = canvas.font();
    font.setFamily(fonts::ResolveFace("MS Sans Serif"));
    // The max keeps the point size at least 1 even when FontPointSize gives 0 or less for a small
    // nominal size.
    font.setPointSize(std::max(1, FontPointSize(size)));
    return font;
}

QPolygonF RotatedTextOutline(QPainter& canvas, const std::string& text, int x, int y, double angle, int size)
{
    // Metrics on the painter's device give widths in that device's pixels, the same ones
    // DrawRotatedText paints with.
    const QFontMetrics metrics(ChartFont(canvas, size), canvas.device());
    const QRectF cell(0, 0, metrics.horizontalAdvance(utf8::Text(text)), metrics.height());
    QTransform turn;
    turn.translate(x, y);
    turn.rotate(angle);
    // Translate then rotate turns the cell about its own top-left corner and then moves that
    // corner to (x, y), the same order DrawRotatedText uses on the painter. The painter's current
    // transform is not applied.
    return turn.map(QPolygonF(cell));
}

void DrawRotatedText(QPainter& canvas, const std::string& text, int x, int y, double angle, int size)
{
    canvas.save();
    canvas.setFont(ChartFont(canvas, size));
    const QFontMetrics metrics = canvas.fontMetrics();
    const QString characters = utf8::Text(text);
    canvas.translate(x, y);
    canvas.rotate(angle);
    // The white cell covers whatever lies behind the text, such as grid lines.
    canvas.fillRect(QRect(0, 0, metrics.horizontalAdvance(characters), metrics.height()), Qt::white);
    canvas.setPen(Qt::black);
    // drawText takes a baseline, so adding the ascent puts the top of the glyphs at the cell's top
    // edge.
    canvas.drawText(0, metrics.ascent(), characters);
    canvas.restore();
}

QSize TextBoxSize(QPainter& canvas, const std::vector<std::string>& lines, int size)
{
    const QFontMetrics metrics(ChartFont(canvas, size), canvas.device());
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, metrics.horizontalAdvance(utf8::Text(line)));
    // The same formula as in DrawTextBox; both must stay equal, or the box would not fit its
    // lines. A line height of 15 gives 15 / 6 = 2; a height of 18 gives 3.
    const int margin = std::max(2, metrics.height() / 6);
    return QSize(width + 2 * margin, int(lines.size()) * metrics.height() + 2 * margin);
}

void DrawTextBox(QPainter& canvas, const std::vector<std::string>& lines, const QRect& box, int size,
                 const QColor& ground)
{
    canvas.save();
    canvas.setFont(ChartFont(canvas, size));
    const QFontMetrics metrics = canvas.fontMetrics();
    const int margin = std::max(2, metrics.height() / 6);
    canvas.fillRect(box, ground);
    canvas.setPen(QPen(QColor(128, 128, 0), 0));
    canvas.setBrush(Qt::NoBrush);
    // The frame is shrunk by one pixel on the right and bottom so that the thin pen's lines fall
    // on box's last pixels instead of one past them.
    canvas.drawRect(box.adjusted(0, 0, -1, -1));
    canvas.setPen(Qt::black);
    int y = box.top() + margin;
    for (const std::string& line : lines) {
        canvas.drawText(box.left() + margin, y + metrics.ascent(), utf8::Text(line));
        y += metrics.height();
    }
    canvas.restore();
}

QRect PlaceBesidePoint(const QPoint& point, const QSize& size, const QRect& area, const std::vector<QRect>& taken,
                       int gap)
{
    std::vector<QRect> places;
    const int w = size.width();
    const int h = size.height();
    // Builds 7 distances x 3 horizontal spots x 2 vertical = 42 candidates, nearest first. At each
    // distance they come centred, right of the point and left of it, each above before below.
    for (int away = 0; away <= 6; ++away) {
        // Example: point y 200, gap 4, h 30. At away 0, up is 166 and down is 204. At away 1 the
        // step is 15 + 4 = 19, giving 147 and 223.
        const int up = point.y() - gap - h - away * (h / 2 + gap);
        const int down = point.y() + gap + away * (h / 2 + gap);
        for (int left : {point.x() - w / 2, point.x() + gap, point.x() - gap - w}) {
            places.emplace_back(QPoint(left, up), size);
            places.emplace_back(QPoint(left, down), size);
        }
    }
    for (const QRect& place : places) {
        const QRect inside = Inside(place, area);
        // A candidate that Inside would move is skipped rather than shifted, so an accepted box
        // keeps its intended place next to the point.
        if (inside != place)
            continue;
        const bool free =
            std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(inside); });
        if (free)
            return inside;
    }
    // places always holds 42 entries, so front is the centred place just above the point, pulled
    // inside area.
    return Inside(places.front(), area);
}
