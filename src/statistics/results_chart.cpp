#include "statistics/results_chart.h"

#include "platform/number_text.h"
#include "definitions/line_fields.h"
#include "track/drawing.h"

#include <algorithm>
#include <array>

namespace {

const QColor Silver(192, 192, 192);
const QColor Yellow(255, 255, 0);

struct Scaled {
    int ScaleX;
    int ScaleY;
    int X(int x) const { return x * ScaleX; }
    int Y(int y) const { return y * ScaleY; }
};

int ChartedRows(const StatisticsChart& chart)
{
    return int(std::min<std::size_t>(chart.Matrix.PlayerNames.size(), ChartedPlayers));
}

int DateCount(const StatisticsChart& chart) { return int(chart.Matrix.DateTexts.size()); }

// The shown columns that exist: FirstDateColumn onwards, 22 at most.
int LastShownColumn(const StatisticsChart& chart)
{
    return std::min(chart.View.FirstDateColumn + ShownDateColumns, DateCount(chart)) - 1;
}

float Score(const StatisticsChart& chart, int row, int column)
{
    return chart.Matrix.Scores[std::size_t(row)][std::size_t(column)];
}

// The row's line through its non-zero values; values outside the stage
// window run along its edge. Columns without a result are bridged.
void DrawPlayerLine(QPainter& canvas, const StatisticsChart& chart, int row, const Scaled& s)
{
    bool started = false;
    QPoint last;
    for (int c = std::max(0, chart.View.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        const float v = Score(chart, row, c);
        if (v == 0.0f)
            continue;
        const QPoint point(s.X(DateColumnX(chart.View, c)), s.Y(ScoreY(chart.View, v)));
        if (started)
            DrawLineBetween(canvas, last.x(), last.y(), point.x(), point.y());
        started = true;
        last = point;
    }
}

bool InStageWindow(const ChartView& view, float v) { return float(view.BottomStage) <= v && v <= float(view.TopStage); }

// Where a slanted date label starts: at H - 40, or higher when its last
// character would reach below the picture.
int DateLabelY(QPainter& canvas, const StatisticsChart& chart, const std::string& text, const Scaled& s)
{
    const QSize extent = TextExtent(canvas, text, ChartFace, 16);
    const std::vector<QPoint> places = SlantedPositions(0, 0, -30, extent.width(), int(text.size()));
    const int drop = places.empty() ? 0 : places.back().y();
    return std::min(s.Y(chart.Height - 40), s.Y(chart.Height) - drop - extent.height());
}

void DrawText(QPainter& canvas, const std::string& text, int x, int y, int angle, int size,
              const QColor& background = Qt::white)
{
    DrawTextAt(canvas, text, x, y, angle, ChartFace, size, 0, Qt::black, background);
}

// The three blank-separated parts of a result text that label a point:
// digits, ":", "." and "," are kept, a blank starts the next part.
std::array<std::string, 6> LabelParts(const std::string& result)
{
    std::array<std::string, 6> parts;
    std::size_t part = 0;
    std::string trimmed = result;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    for (char c : trimmed) {
        if ((c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',')
            parts[part] += c;
        else if (c == ' ' && part < parts.size() - 1)
            ++part;
    }
    return parts;
}

int RoundedLabelStep(double factor, int labelStep) { return int(numtext::RoundHalfEven(factor * labelStep)); }

}  // namespace

int StageLineY(const ChartView& view, int stage) { return (view.TopStage - stage) * 20 * view.StageScale + 40; }

int ScoreY(const ChartView& view, float value)
{
    const double offset = (double(view.TopStage) - double(TruncScore(value, view.BottomStage, view.TopStage)))
                          * 20.0 * double(view.StageScale);
    return int(numtext::RoundHalfEven(offset)) + 40;
}

int DateColumnX(const ChartView& view, int column) { return (column - view.FirstDateColumn + 1) * 35 + 40; }

QColor PlayerColour(int row)
{
    static const std::array<QColor, 8> colours{QColor(0, 0, 0),     QColor(255, 0, 0),   QColor(0, 128, 0),
                                               QColor(0, 255, 255), QColor(128, 0, 128), QColor(0, 128, 128),
                                               QColor(255, 0, 255), QColor(128, 128, 0)};
    if (row < 0 || row >= ChartedPlayers)
        return Qt::black;
    return colours[std::size_t(row / 5)];
}

void DrawGraphPoint(QPainter& canvas, int scaleX, int scaleY, int x, int y, int row)
{
    // Setting a pen costs more than the few lines of a marker: set it only
    // when the colour or the style changes.
    const QPen& pen = canvas.pen();
    if (pen.color() != PlayerColour(row) || pen.style() != Qt::SolidLine)
        SetPen(canvas, PlayerColour(row), pen.width());
    if (row < 0 || row >= ChartedPlayers)
        return;
    const int u = scaleX;
    const int w = scaleY;
    auto line = [&](int x1, int y1, int x2, int y2) { DrawLineBetween(canvas, x1, y1, x2, y2); };
    auto diagonalCross = [&] {
        line(x - 3 * u, y + 3 * w, x + 4 * u, y - 4 * w);
        line(x + 3 * u, y + 3 * w, x - 4 * u, y - 4 * w);
    };
    auto uprightCross = [&] {
        line(x, y + 3 * w, x, y - 4 * w);
        line(x + 3 * u, y, x - 4 * u, y);
    };
    switch (row % 5) {
    case 0:
        diagonalCross();
        break;
    case 1:
        uprightCross();
        break;
    case 2:
        diagonalCross();
        uprightCross();
        break;
    case 3:
        line(x - 3 * u, y + 3 * w, x + 3 * u, y + 3 * w);
        line(x + 3 * u, y + 3 * w, x + 3 * u, y - 3 * w);
        line(x + 3 * u, y - 3 * w, x - 3 * u, y - 3 * w);
        line(x - 3 * u, y - 3 * w, x - 3 * u, y + 3 * w);
        break;
    default:
        line(x, y - 4 * w, x + 4 * u, y);
        line(x + 4 * u, y, x, y + 4 * w);
        line(x, y + 4 * w, x - 4 * u, y);
        line(x - 4 * u, y, x, y - 4 * w);
        break;
    }
}

std::string LegendName(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX)
{
    const std::string& name = chart.Matrix.PlayerNames[std::size_t(row)];
    const auto& columns = chart.View.LegendColumnX;
    const int x = columns[std::size_t(row / 5)];
    // Up to the next column's marker, and within the picture.
    const int room = std::min(columns[1] - columns[0] - 14, chart.Width - 4 - x) * scaleX;
    if (TextExtent(canvas, name, ChartFace, 15).width() <= room)
        return name;
    const std::string ellipsis = "\x85";
    std::string cut = name;
    while (!cut.empty() && TextExtent(canvas, cut + ellipsis, ChartFace, 15).width() > room)
        cut.pop_back();
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + ellipsis;
}

void DrawBeepTestResults(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY, int penWidth)
{
    const Scaled s{scaleX, scaleY};
    const ChartView& view = chart.View;
    const int right = chart.Width - 40;

    SetPen(canvas, Silver, penWidth);
    for (int stage = view.BottomStage; stage <= view.TopStage; ++stage) {
        SetPenDotted(canvas, stage % 5 != 0);
        DrawLineBetween(canvas, s.X(40), s.Y(StageLineY(view, stage)), s.X(right), s.Y(StageLineY(view, stage)));
    }
    SetPenDotted(canvas, true);
    for (int k = 1; k <= ShownDateColumns; ++k)
        DrawLineBetween(canvas, s.X(35 * k + 40), s.Y(40), s.X(35 * k + 40), s.Y(440));

    SetPen(canvas, Qt::black, penWidth);
    DrawBox(canvas, s.X(40), s.Y(40), s.X(right), s.Y(440));

    for (int row = 0; row < ChartedRows(chart); ++row) {
        SetPen(canvas, PlayerColour(row), penWidth);
        DrawPlayerLine(canvas, chart, row, s);
    }

    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        const int x = DateColumnX(view, c);
        for (int row = 0; row < ChartedRows(chart); ++row) {
            const float v = Score(chart, row, c);
            if (v != 0.0f && InStageWindow(view, v))
                DrawGraphPoint(canvas, scaleX, scaleY, s.X(x), s.Y(ScoreY(view, v)), row);
        }
        const std::string& date = chart.Matrix.DateTexts[std::size_t(c)];
        DrawText(canvas, date, s.X(x), DateLabelY(canvas, chart, date, s), -30, 16);
    }

    const int titleWidth = TextExtent(canvas, chart.TeamName, ChartFace, 20).width();
    DrawText(canvas, chart.TeamName, (chart.Width * scaleX) / 2 - titleWidth / 2, s.Y(20), 0, 20);

    if (view.Zoomed) {
        for (int stage = view.BottomStage; stage <= view.TopStage; ++stage)
            DrawText(canvas, IntToText(stage), s.X(20), s.Y(StageLineY(view, stage) - 7), 0, 16);
    } else {
        DrawText(canvas, "5", s.X(28), s.Y(333), 0, 16);
        DrawText(canvas, "10", s.X(20), s.Y(233), 0, 16);
        DrawText(canvas, "15", s.X(20), s.Y(133), 0, 16);
        DrawText(canvas, "20", s.X(20), s.Y(33), 0, 16);
    }

    for (int row = 0; row < ChartedRows(chart); ++row) {
        const int x = view.LegendColumnX[std::size_t(row / 5)];
        const int y = view.LegendRowY[std::size_t(row % 5)];
        DrawText(canvas, LegendName(canvas, chart, row, scaleX), s.X(x), s.Y(y), 0, 15);
        DrawGraphPoint(canvas, scaleX, scaleY, s.X(x - 8), s.Y(y + 6), row);
    }
}

void DrawHighlitedPlayer(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX, int scaleY,
                         int penWidth)
{
    if (row < 0 || row >= ChartedRows(chart))
        return;
    const Scaled s{scaleX, scaleY};
    const ChartView& view = chart.View;
    DrawText(canvas, LegendName(canvas, chart, row, scaleX), s.X(view.LegendColumnX[std::size_t(row / 5)]),
             s.Y(view.LegendRowY[std::size_t(row % 5)]), 0, 15, Yellow);

    SetPen(canvas, Yellow, penWidth * 10);
    DrawPlayerLine(canvas, chart, row, s);
    SetPen(canvas, PlayerColour(row), penWidth * 2);
    DrawPlayerLine(canvas, chart, row, s);

    SetPen(canvas, PlayerColour(row), penWidth);
    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        const float v = Score(chart, row, c);
        if (v == 0.0f)
            continue;
        const int x = DateColumnX(view, c);
        if (InStageWindow(view, v))
            DrawGraphPoint(canvas, scaleX, scaleY, s.X(x), s.Y(ScoreY(view, v)), row);
        const std::array<std::string, 6> parts = LabelParts(chart.Matrix.ResultTexts[std::size_t(row)][std::size_t(c)]);
        const int top = ScoreY(view, v) + view.LabelStep;
        DrawText(canvas, parts[0], s.X(x), s.Y(top), 0, 18, Yellow);
        DrawText(canvas, parts[1], s.X(x), s.Y(top + RoundedLabelStep(0.7, view.LabelStep)), 0, 18, Yellow);
        DrawText(canvas, parts[2], s.X(x), s.Y(top + RoundedLabelStep(1.4, view.LabelStep)), 0, 18, Yellow);
    }
}

int LegendPlayerAt(QPainter& canvas, const StatisticsChart& chart, int x, int y)
{
    // A name's box is one text line high whatever it says, so only the names
    // level with the pointer are measured (the pointer moves often).
    const int height = TextExtent(canvas, std::string(), ChartFace, 15).height();
    int hovered = -1;
    for (int row = 0; row < ChartedRows(chart); ++row) {
        const int cx = chart.View.LegendColumnX[std::size_t(row / 5)];
        const int ry = chart.View.LegendRowY[std::size_t(row % 5)];
        if (!(cx < x && ry < y && y < ry + height))
            continue;
        if (x < cx + TextExtent(canvas, LegendName(canvas, chart, row, 1), ChartFace, 15).width())
            hovered = row;
    }
    return hovered;
}
