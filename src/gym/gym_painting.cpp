/*
 * Lays out the gym picture as fractions of its size and draws a GymFrame into it part by part.
 * LayOutGym fixes each part's rectangle, sets font sizes from how high the glyphs' ink stands, and
 * grids the player tiles. ChangedParts compares two frames to name the parts to redraw, and
 * PartRect maps each part to its rectangle. PaintGym fills a dirty rectangle black and draws each
 * shown part that meets it. A frame with a countdown draws it in place of the state line, the bar
 * and the row beneath.
 */
#include "gym/gym_painting.h"

#include "platform/fonts.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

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
    // The margin is a fiftieth of the height, at least 4 px, on the left and right only; tops and
    // heights are shares of the whole height. At 1920×1080 the margin is 21, so the Level band
    // (left half, top 0.05, height 0.38) spans x 21..960 at y 54, 410 high.
    const int margin = std::max(4, h / 50);
    const int x0 = margin + int(std::lround((w - 2 * margin) * left));
    const int x1 = margin + int(std::lround((w - 2 * margin) * (left + width)));
    // Width and height are kept at 1 or more, so a tiny window gives no empty rectangle.
    return QRect(x0, int(std::lround(h * top)), std::max(1, x1 - x0), std::max(1, int(std::lround(h * height))));
}

QFont Face(int pixels, bool bold)
{
    QFont font(fonts::ResolveFace("Arial"));
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

// The font size at which the ink of sample stands inkPixels high, from the
// face's own outlines measured once at a large size.
int PixelsForInk(const QString& sample, bool bold, int inkPixels)
{
    // The ink share is measured once per sample and weight and kept for the program's life; that
    // one measurement is used for every size asked.
    static std::map<std::pair<QString, bool>, double> inkPerPixel;
    auto found = inkPerPixel.find({sample, bold});
    if (found == inkPerPixel.end()) {
        constexpr int probe = 1000;
        const double ink = QFontMetricsF(Face(probe, bold)).tightBoundingRect(sample).height();
        // A sample with no measurable ink falls back to a share of 0.7.
        found = inkPerPixel.emplace(std::pair{sample, bold}, ink > 0.0 ? ink / probe : 0.7).first;
    }
    // Example: if the digits' ink is 716 px high at 1000 px, a wanted ink of 389 px gives 389 /
    // 0.716, about 543 px.
    return std::max(1, int(std::lround(inkPixels / found->second)));
}

// The largest font size up to pixels at which text fits width.
int FitPixels(const QString& text, bool bold, int pixels, int width)
{
    // At most three tries, each scaling the size by the share of the width the text fits and
    // dropping it at least one pixel. After the third try, the size reached is returned even if
    // the text is still too wide. At 100 px, a text 250 wide for a width of 200 goes to 80.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double advance = QFontMetricsF(Face(pixels, bold)).horizontalAdvance(text);
        if (advance <= width || pixels <= 1)
            return pixels;
        pixels = std::max(1, std::min(pixels - 1, int(pixels * width / advance)));
    }
    return pixels;
}

void Text(QPainter& painter, const QRect& box, const QString& text, int pixels, bool bold, const QColor& colour,
          Qt::Alignment align = Qt::AlignCenter)
{
    painter.setFont(Face(pixels, bold));
    painter.setPen(colour);
    painter.drawText(box, int(align), text);
}

// A text as large as pixels where it fits the box's width, else smaller.
void FittedText(QPainter& painter, const QRect& box, const std::string& text, int pixels, bool bold,
                const QColor& colour, Qt::Alignment align = Qt::AlignCenter)
{
    const QString shown = QString::fromStdString(text);
    // Only 97 % of the box is used, leaving a little room at its sides.
    const int usable = std::max(1, box.width() * 97 / 100);
    Text(painter, box, shown, FitPixels(shown, bold, pixels, usable), bold, colour, align);
}

QColor StateColour(const std::string& state)
{
    if (state == "STOP!" || state == "PAUSED")
        return QColor(255, 60, 60);
    // The warnings are tested before the "REST" prefix, since "REST NEXT" also begins with it and
    // would otherwise take the rest colour instead of the bar's yellow.
    if (state == LevelWarning(LapEnd::Level) || state == LevelWarning(LapEnd::Rest) ||
        state == LevelWarning(LapEnd::End))
        return BarFill;
    // rfind at position 0 tests for a prefix, so any "REST m:ss" banner takes the rest colour.
    if (state.rfind("REST", 0) == 0)
        return QColor(255, 170, 0);
    // Everything else, such as "Get ready", a count-in figure or an empty state, is green.
    return QColor(90, 220, 120);
}

// The bar's filled width for a part of the lap left.
int BarWidth(const QRect& bar, double left)
{
    // The share left is clamped to 0..1; on a bar 1878 wide, 0.75 fills 1409 px.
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
    // Each column count from 1 to count is tried. The score is the smaller of a tile's width over
    // 9 and its height over 2.2, and a tie keeps the fewer columns. For 12 tiles in 1878×200, 6
    // columns of 2 rows score 34.8, ahead of 12 columns (17.4) and 4 columns of 3 rows (30.3).
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double score = std::min(double(area.width()) / columns / 9.0, double(area.height()) / rows / 2.2);
        if (score > bestScore) {
            bestScore = score;
            bestColumns = columns;
        }
    }
    const int rows = (count + bestColumns - 1) / bestColumns;
    // A gap of a sixtieth of the area's height, at least 2 px, is cut from each tile's right and
    // bottom.
    const int gap = std::max(2, area.height() / 60);
    for (int k = 0; k < count; ++k) {
        const int column = k % bestColumns;
        const int row = k / bestColumns;
        // Edges are integer shares of the area, so neighbouring cells meet exactly and the last
        // column ends at the area's right. Tiles go row by row, and the last row may be short.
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
    if (!tile.Out) {
        // A running tile shows its label at two fifths of its height, centred.
        const TileText label = TileLabel(tile, box.width(), box.height() * 2 / 5);
        Text(painter, box, label.Text, label.Pixels, true, Ink);
        return;
    }
    // An out tile shows its dimmed label at the bottom of its top half and the result at the top
    // of its bottom half, both at 8/25 of its height.
    const QRect top(box.left(), box.top(), box.width(), box.height() / 2);
    const QRect bottom(box.left(), box.top() + box.height() / 2, box.width(), box.height() - box.height() / 2);
    const TileText label = TileLabel(tile, box.width(), box.height() * 8 / 25);
    Text(painter, top, label.Text, label.Pixels, true, Dim, Qt::AlignHCenter | Qt::AlignBottom);
    FittedText(painter, bottom, tile.Result, box.height() * 8 / 25, true, Ink, Qt::AlignHCenter | Qt::AlignTop);
}

// A countdown as large as the digits, after its word ("REST") in smaller
// capitals; both smaller together where the line is too wide for the box.
void PaintCountdown(QPainter& painter, const GymLayout& layout, const GymFrame& frame)
{
    const QRect box = layout.Countdown;
    const QColor colour = StateColour(frame.State);
    const QString figures = QString::fromStdString(frame.Countdown);
    QString word = QString::fromStdString(frame.State);
    // The word is the state with the figures cut from its end: "REST 0:07" with countdown "0:07"
    // leaves "REST". A count-in state is its own figure, so it leaves no word and only the figures
    // are drawn.
    if (word.endsWith(figures))
        word.chop(figures.size());
    word = word.trimmed();
    int digitPixels = layout.DigitPixels;
    // The word is drawn at three fifths of the state line's size.
    int wordPixels = word.isEmpty() ? 0 : layout.StatePixels * 3 / 5;
    auto widthOf = [](const QString& text, int pixels) {
        return text.isEmpty() ? 0.0 : QFontMetricsF(Face(pixels, true)).horizontalAdvance(text);
    };
    double gap = word.isEmpty() ? 0.0 : widthOf(" ", wordPixels);
    double total = widthOf(word, wordPixels) + gap + widthOf(figures, digitPixels);
    const double usable = box.width() * 0.97;
    // A line too wide for the box scales both sizes by the same share once and is measured again,
    // so the word and the figures keep their proportion.
    if (total > usable) {
        const double scale = usable / total;
        digitPixels = std::max(1, int(digitPixels * scale));
        wordPixels = std::max(1, int(wordPixels * scale));
        gap = word.isEmpty() ? 0.0 : widthOf(" ", wordPixels);
        total = widthOf(word, wordPixels) + gap + widthOf(figures, digitPixels);
    }
    // The whole line is centred in the box; the figures' box runs from after the word and gap to
    // the box's right edge.
    const int left = box.left() + int(std::lround((box.width() - total) / 2.0));
    const int wordWidth = int(std::lround(widthOf(word, wordPixels)));
    if (!word.isEmpty())
        Text(painter, QRect(left, box.top(), wordWidth, box.height()), word, wordPixels, true, colour,
             Qt::AlignLeft | Qt::AlignVCenter);
    const int figuresLeft = left + wordWidth + int(std::lround(gap));
    Text(painter, QRect(figuresLeft, box.top(), box.right() - figuresLeft + 1, box.height()), figures, digitPixels,
         true, colour, Qt::AlignLeft | Qt::AlignVCenter);
}

// The parts a frame shows: a countdown takes the place of the state line,
// the bar and the row under it.
std::vector<GymPart> PartsShown(const GymFrame& frame)
{
    // With a countdown, the State, Bar and row parts are left out, since the Countdown rectangle
    // covers them.
    if (!frame.Countdown.empty())
        return {GymPart::Captions, GymPart::Level, GymPart::Shuttle, GymPart::Countdown, GymPart::Tiles};
    return {GymPart::Captions, GymPart::Level,        GymPart::Shuttle,  GymPart::State,
            GymPart::Bar,      GymPart::TimeRun,      GymPart::Distance, GymPart::Speed,
            GymPart::NextBeep, GymPart::StillRunning, GymPart::Tiles};
}

} // namespace

TileText TileLabel(const GymTile& tile, int width, int pixels)
{
    // The size is at least 8 px, and only 94 % of the width is used.
    pixels = std::max(8, pixels);
    const int usable = std::max(1, width * 94 / 100);
    const QString caption = QString::fromStdString(TileCaption(tile));
    // Below three quarters of the tile's size a name is no longer read from
    // the far line.
    const int readable = std::max(8, pixels * 3 / 4);
    const int fitted = FitPixels(caption, true, pixels, usable);
    // The full caption is kept when it fits at three quarters of the asked size or more: at 40 px,
    // any fit of 30 or above.
    if (fitted >= readable)
        return {caption, fitted};
    // Otherwise the number alone is shown, at whatever size fits it, even below the readable size.
    if (!tile.Number.empty()) {
        const QString number = QString::fromStdString(tile.Number);
        return {number, FitPixels(number, true, pixels, usable)};
    }
    // Without a number, the caption is cut at its end so it fits at the readable size.
    return {QFontMetricsF(Face(readable, true)).elidedText(caption, Qt::ElideRight, usable), readable};
}

GymLayout LayOutGym(QSize size, int tileCount)
{
    GymLayout layout;
    layout.Size = size;
    const int h = size.height();
    layout.LevelCaption = Band(size, 0.005, 0.045, 0.0, 0.5);
    layout.ShuttleCaption = Band(size, 0.005, 0.045, 0.5, 0.5);
    layout.Level = Band(size, 0.05, 0.38, 0.0, 0.5);
    layout.Shuttle = Band(size, 0.05, 0.38, 0.5, 0.5);
    // Two digits side by side must fit a box on a narrow picture.
    layout.DigitPixels = FitPixels("20", true, PixelsForInk("0123456789", true, int(std::lround(h * DigitInkShare))),
                                   layout.Level.width() * 9 / 10);
    layout.State = Band(size, 0.43, 0.24);
    // Sized from the ink of a sample of capitals, so the state's letters stand StateInkShare of
    // the height.
    layout.StatePixels = PixelsForInk("HPSTD", true, int(std::lround(h * StateInkShare)));
    layout.Bar = Band(size, 0.675, 0.03);
    // The row under the bar, widest where its text is longest.
    layout.TimeRun = Band(size, 0.71, 0.09, 0.0, 0.14);
    layout.Distance = Band(size, 0.71, 0.09, 0.14, 0.16);
    layout.Speed = Band(size, 0.71, 0.09, 0.30, 0.19);
    layout.NextBeep = Band(size, 0.71, 0.09, 0.49, 0.17);
    layout.StillRunning = Band(size, 0.71, 0.09, 0.66, 0.34);
    // The row's digits get ink a twentieth of the picture's height.
    layout.RowPixels = PixelsForInk("0123456789", true, int(std::lround(h * 0.05)));
    // The Countdown rectangle bounds the state line and the row's two ends, so it also covers the
    // bar between them.
    layout.Countdown = layout.State.united(layout.TimeRun).united(layout.StillRunning);
    layout.TilesArea = Band(size, 0.81, 0.185);
    // On this fresh layout Tiles starts empty, and it stays empty when there are no tiles.
    LayOutTiles(layout, tileCount);
    return layout;
}

QRect PartRect(const GymLayout& layout, GymPart part)
{
    switch (part) {
    case GymPart::Captions:
        // Both captions form one part and are drawn together.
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
    case GymPart::Speed:
        return layout.Speed;
    case GymPart::NextBeep:
        return layout.NextBeep;
    case GymPart::StillRunning:
        return layout.StillRunning;
    case GymPart::Countdown:
        return layout.Countdown;
    case GymPart::Tiles:
        return layout.TilesArea;
    }
    return {};
}

void PaintGymPart(QPainter& painter, const GymLayout& layout, const GymFrame& frame, GymPart part)
{
    const QRect box = PartRect(layout, part);
    // Each part first fills its own rectangle black, which wipes the earlier text under it.
    painter.fillRect(box, Background);
    const int h = layout.Size.height();
    switch (part) {
    case GymPart::Captions:
        // The captions are drawn at a fixed 4 % of the height, not fitted to their boxes.
        Text(painter, layout.LevelCaption, "LEVEL", h * 4 / 100, false, Dim);
        Text(painter, layout.ShuttleCaption, "SHUTTLE", h * 4 / 100, false, Dim);
        break;
    case GymPart::Level:
        FittedText(painter, box, frame.Level, layout.DigitPixels, true, Ink);
        break;
    case GymPart::Shuttle:
        FittedText(painter, box, frame.Shuttle, layout.DigitPixels, true, Ink);
        break;
    case GymPart::State:
        FittedText(painter, box, frame.State, layout.StatePixels, true, StateColour(frame.State));
        break;
    case GymPart::Bar: {
        painter.fillRect(box, BarTrack);
        // The track is filled grey, then its left part yellow by the share of the lap left.
        painter.fillRect(QRect(box.left(), box.top(), BarWidth(box, frame.LapLeft), box.height()), BarFill);
        break;
    }
    case GymPart::TimeRun:
        FittedText(painter, box, frame.TimeRun, layout.RowPixels, true, Ink);
        break;
    case GymPart::Distance:
        FittedText(painter, box, frame.Distance, layout.RowPixels, true, Ink);
        break;
    case GymPart::Speed:
        FittedText(painter, box, frame.Speed, layout.RowPixels, true, Ink);
        break;
    case GymPart::NextBeep:
        FittedText(painter, box, frame.NextBeep, layout.RowPixels, true, BarFill);
        break;
    case GymPart::StillRunning:
        FittedText(painter, box, frame.StillRunning, layout.RowPixels, true, Ink);
        break;
    case GymPart::Countdown:
        PaintCountdown(painter, layout, frame);
        break;
    case GymPart::Tiles:
        // Only as many tiles as both the frame and the layout hold are drawn.
        for (std::size_t k = 0; k < frame.Players.size() && k < layout.Tiles.size(); ++k)
            PaintTile(painter, layout.Tiles[k], frame.Players[k]);
        break;
    }
}

void PaintGym(QPainter& painter, const GymLayout& layout, const GymFrame& frame, const QRect& dirty)
{
    // The dirty rectangle is cleared first, so a part no longer shown, such as the bar once a
    // countdown begins, leaves nothing behind.
    painter.fillRect(dirty, Background);
    for (const GymPart part : PartsShown(frame)) {
        // A part is drawn whole when its rectangle meets the dirty one at all.
        if (PartRect(layout, part).intersects(dirty))
            PaintGymPart(painter, layout, frame, part);
    }
}

std::vector<GymPart> ChangedParts(const GymLayout& layout, const GymFrame* before, const GymFrame& now)
{
    // Without an earlier frame, every part the new frame shows is listed.
    if (!before)
        return PartsShown(now);
    // Captions are never listed here, since their text never changes after the first paint.
    std::vector<GymPart> parts;
    const auto textChanged = [&](std::string GymFrame::*text, GymPart part) {
        if (before->*text != now.*text)
            parts.push_back(part);
    };
    textChanged(&GymFrame::Level, GymPart::Level);
    textChanged(&GymFrame::Shuttle, GymPart::Shuttle);
    const bool countdownBefore = !before->Countdown.empty();
    const bool countdownNow = !now.Countdown.empty();
    // While a countdown stands, before or now, only its place is compared. When it goes, its
    // rectangle is marked dirty, and the paint clears it and draws the parts now shown there.
    if (countdownBefore || countdownNow) {
        // A countdown coming or going redraws its whole place.
        if (countdownBefore != countdownNow || before->State != now.State || before->Countdown != now.Countdown)
            parts.push_back(GymPart::Countdown);
    } else {
        textChanged(&GymFrame::State, GymPart::State);
        // The bar is compared by its filled width in pixels, so it is redrawn only when the fill
        // moves by at least a pixel.
        if (BarWidth(layout.Bar, before->LapLeft) != BarWidth(layout.Bar, now.LapLeft))
            parts.push_back(GymPart::Bar);
        textChanged(&GymFrame::TimeRun, GymPart::TimeRun);
        textChanged(&GymFrame::Distance, GymPart::Distance);
        textChanged(&GymFrame::Speed, GymPart::Speed);
        textChanged(&GymFrame::NextBeep, GymPart::NextBeep);
        textChanged(&GymFrame::StillRunning, GymPart::StillRunning);
    }
    // The players are compared as a whole, and any change redraws the whole tile area.
    if (before->Players != now.Players)
        parts.push_back(GymPart::Tiles);
    return parts;
}
