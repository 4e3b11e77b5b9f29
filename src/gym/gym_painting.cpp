#include "gym/gym_painting.h"

#include "platform/fonts.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor Background(0, 0, 0);
const QColor Ink(255, 255, 255);
const QColor Dim(170, 170, 170);
const QColor BarTrack(50, 50, 50);
const QColor BarFill(255, 210, 0);
const QColor RunningTile(0, 110, 40);
const QColor OutTile(90, 20, 20);

QRect Band(const QSize& size, double top, double height, double left = 0.0, double width = 1.0)
{
    const int w = size.width();
    const int h = size.height();
    const int margin = std::max(4, h / 50);
    const int x0 = margin + int(std::lround((w - 2 * margin) * left));
    const int x1 = margin + int(std::lround((w - 2 * margin) * (left + width)));
    return QRect(x0, int(std::lround(h * top)), std::max(1, x1 - x0), std::max(1, int(std::lround(h * height))));
}

QFont Face(int pixels, bool bold)
{
    QFont font(fonts::ResolveFace("Arial"));
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

void Text(QPainter& painter, const QRect& box, const std::string& text, int pixels, bool bold, const QColor& colour,
          Qt::Alignment align = Qt::AlignCenter)
{
    painter.setFont(Face(pixels, bold));
    painter.setPen(colour);
    painter.drawText(box, int(align), QString::fromStdString(text));
}

QColor StateColour(const std::string& state)
{
    if (state == "STOP!" || state == "PAUSED")
        return QColor(255, 60, 60);
    if (state.rfind("REST", 0) == 0)
        return QColor(255, 170, 0);
    return QColor(90, 220, 120);
}

// The bar's filled width for a part of the lap left.
int BarWidth(const QRect& bar, double left)
{
    return int(std::lround(bar.width() * std::clamp(left, 0.0, 1.0)));
}

void LayOutTiles(GymLayout& layout, int count)
{
    if (count <= 0)
        return;
    const QRect area = layout.TilesArea;
    // The grid whose tiles have the largest text: names want wide tiles.
    int bestColumns = 1;
    double bestScore = -1.0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double score = std::min(double(area.width()) / columns / 9.0, double(area.height()) / rows / 2.2);
        if (score > bestScore) {
            bestScore = score;
            bestColumns = columns;
        }
    }
    const int rows = (count + bestColumns - 1) / bestColumns;
    const int gap = std::max(2, area.height() / 60);
    for (int k = 0; k < count; ++k) {
        const int column = k % bestColumns;
        const int row = k / bestColumns;
        const int x0 = area.left() + area.width() * column / bestColumns;
        const int x1 = area.left() + area.width() * (column + 1) / bestColumns;
        const int y0 = area.top() + area.height() * row / rows;
        const int y1 = area.top() + area.height() * (row + 1) / rows;
        layout.Tiles.push_back(QRect(x0, y0, x1 - x0 - gap, y1 - y0 - gap));
    }
}

void PaintTile(QPainter& painter, const QRect& box, const GymTile& tile)
{
    painter.fillRect(box, tile.Out ? OutTile : RunningTile);
    const int pixels = std::max(8, std::min(box.height() * 2 / 5, box.width() / 9));
    if (!tile.Out) {
        Text(painter, box, TileCaption(tile), pixels, true, Ink);
        return;
    }
    const QRect top(box.left(), box.top(), box.width(), box.height() / 2);
    const QRect bottom(box.left(), box.top() + box.height() / 2, box.width(), box.height() - box.height() / 2);
    Text(painter, top, TileCaption(tile), pixels * 4 / 5, true, Dim, Qt::AlignHCenter | Qt::AlignBottom);
    Text(painter, bottom, tile.Result, pixels * 4 / 5, true, Ink, Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

GymLayout LayOutGym(QSize size, int tileCount)
{
    GymLayout layout;
    layout.Size = size;
    const int h = size.height();
    layout.LevelCaption = Band(size, 0.01, 0.07, 0.0, 0.5);
    layout.ShuttleCaption = Band(size, 0.01, 0.07, 0.5, 0.5);
    layout.Level = Band(size, 0.08, 0.34, 0.0, 0.5);
    layout.Shuttle = Band(size, 0.08, 0.34, 0.5, 0.5);
    // Digits are about 0.72 of the font's pixel size high: 0.40 of the
    // height gives digits of more than a quarter of it, and still fits the
    // box when centred.
    layout.DigitPixels = int(std::lround(h * 0.40));
    layout.State = Band(size, 0.42, 0.11);
    layout.Bar = Band(size, 0.54, 0.05);
    layout.TimeRun = Band(size, 0.60, 0.09, 0.0, 0.5);
    layout.Distance = Band(size, 0.60, 0.09, 0.5, 0.5);
    layout.TilesArea = Band(size, 0.70, 0.29);
    LayOutTiles(layout, tileCount);
    return layout;
}

QRect PartRect(const GymLayout& layout, GymPart part)
{
    switch (part) {
    case GymPart::Captions:
        return layout.LevelCaption.united(layout.ShuttleCaption);
    case GymPart::Level:
        return layout.Level;
    case GymPart::Shuttle:
        return layout.Shuttle;
    case GymPart::State:
        return layout.State;
    case GymPart::Bar:
        return layout.Bar;
    case GymPart::TimeRun:
        return layout.TimeRun;
    case GymPart::Distance:
        return layout.Distance;
    case GymPart::Tiles:
        return layout.TilesArea;
    }
    return {};
}

void PaintGymPart(QPainter& painter, const GymLayout& layout, const GymFrame& frame, GymPart part)
{
    const QRect box = PartRect(layout, part);
    painter.fillRect(box, Background);
    const int h = layout.Size.height();
    switch (part) {
    case GymPart::Captions:
        Text(painter, layout.LevelCaption, "LEVEL", h * 6 / 100, false, Dim);
        Text(painter, layout.ShuttleCaption, "SHUTTLE", h * 6 / 100, false, Dim);
        break;
    case GymPart::Level:
        Text(painter, box, frame.Level, layout.DigitPixels, true, Ink);
        break;
    case GymPart::Shuttle:
        Text(painter, box, frame.Shuttle, layout.DigitPixels, true, Ink);
        break;
    case GymPart::State:
        Text(painter, box, frame.State, h * 9 / 100, true, StateColour(frame.State));
        break;
    case GymPart::Bar: {
        painter.fillRect(box, BarTrack);
        painter.fillRect(QRect(box.left(), box.top(), BarWidth(box, frame.LapLeft), box.height()), BarFill);
        break;
    }
    case GymPart::TimeRun:
        Text(painter, box, frame.TimeRun, h * 7 / 100, true, Ink);
        break;
    case GymPart::Distance:
        Text(painter, box, frame.Distance, h * 7 / 100, true, Ink);
        break;
    case GymPart::Tiles:
        for (std::size_t k = 0; k < frame.Players.size() && k < layout.Tiles.size(); ++k)
            PaintTile(painter, layout.Tiles[k], frame.Players[k]);
        break;
    }
}

void PaintGym(QPainter& painter, const GymLayout& layout, const GymFrame& frame, const QRect& dirty)
{
    painter.fillRect(dirty, Background);
    for (const GymPart part : {GymPart::Captions, GymPart::Level, GymPart::Shuttle, GymPart::State, GymPart::Bar,
                               GymPart::TimeRun, GymPart::Distance, GymPart::Tiles}) {
        if (PartRect(layout, part).intersects(dirty))
            PaintGymPart(painter, layout, frame, part);
    }
}

std::vector<GymPart> ChangedParts(const GymLayout& layout, const GymFrame* before, const GymFrame& now)
{
    if (!before)
        return {GymPart::Captions, GymPart::Level,   GymPart::Shuttle,  GymPart::State,
                GymPart::Bar,      GymPart::TimeRun, GymPart::Distance, GymPart::Tiles};
    std::vector<GymPart> parts;
    if (before->Level != now.Level)
        parts.push_back(GymPart::Level);
    if (before->Shuttle != now.Shuttle)
        parts.push_back(GymPart::Shuttle);
    if (before->State != now.State)
        parts.push_back(GymPart::State);
    if (BarWidth(layout.Bar, before->LapLeft) != BarWidth(layout.Bar, now.LapLeft))
        parts.push_back(GymPart::Bar);
    if (before->TimeRun != now.TimeRun)
        parts.push_back(GymPart::TimeRun);
    if (before->Distance != now.Distance)
        parts.push_back(GymPart::Distance);
    if (before->Players != now.Players)
        parts.push_back(GymPart::Tiles);
    return parts;
}
