#include "statistics/results_chart.h"

#include "definitions/line_fields.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"
#include "statistics/chart_texts.h"
#include "statistics/script_schedules.h"
#include "track/drawing.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

const QColor Silver(192, 192, 192);
const QColor Yellow(255, 255, 0);
const QColor LeaderColour(64, 64, 64);

// A thin line stays one device pixel wide when the window grows the chart:
// drawn so it costs a fraction of a stroked line, and looks the same at
// the chart's own size.
void ThinLinesCosmetic(QPainter& canvas)
{
    if (canvas.pen().width() <= 1 && !canvas.pen().isCosmetic()) {
        QPen pen = canvas.pen();
        pen.setCosmetic(true);
        canvas.setPen(pen);
    }
}

void SetChartPen(QPainter& canvas, const QColor& colour, int width)
{
    SetPen(canvas, colour, width);
    ThinLinesCosmetic(canvas);
}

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

int DateCount(const StatisticsChart& chart)
{
    return int(chart.Matrix.DateTexts.size());
}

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

constexpr int TitleTop = 0;        // above the band of stage 20 to 21
constexpr double DateAngle = 30.0; // clockwise: descending to the right
constexpr int DateSize = 16;
constexpr int LegendSize = 15;
constexpr int ResultLabelSize = 13;

// The top-left corners of the shown columns' date labels: just under the
// box, all moved left by one amount so that the newest ends inside the
// picture.
std::vector<QPoint> DateLabelCorners(QPainter& canvas, const StatisticsChart& chart, const Scaled& s)
{
    const QFontMetrics metrics(ChartFont(canvas, DateSize), canvas.device());
    const double across = std::cos(DateAngle * M_PI / 180.0);
    int shift = metrics.height() / 4;
    for (int c = std::max(0, chart.View.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        const int width = metrics.horizontalAdvance(utf8::Text(chart.Matrix.DateTexts[std::size_t(c)]));
        const int right = s.X(DateColumnX(chart.View, c)) + int(std::ceil(width * across));
        shift = std::max(shift, right - (s.X(chart.Width) - 2));
    }
    std::vector<QPoint> corners;
    for (int c = std::max(0, chart.View.FirstDateColumn); c <= LastShownColumn(chart); ++c)
        corners.emplace_back(s.X(DateColumnX(chart.View, c)) - shift, s.Y(PlotBottom) + 3 * s.ScaleY);
    return corners;
}

int TextWidth(QPainter& canvas, const std::string& text, int size)
{
    return TextExtent(canvas, text, ChartFace, size).width();
}

} // namespace

QPoint LabelLeaderEnd(const QPoint& point, const QRect& box)
{
    return QPoint(std::clamp(point.x(), box.left(), box.right()), std::clamp(point.y(), box.top(), box.bottom()));
}

int StageLineY(const ChartView& view, int stage)
{
    return (view.TopStage - stage) * 20 * view.StageScale + 40;
}

int ScaleTopStage(const ChartView& view)
{
    return view.Zoomed ? view.TopStage : HighestChartStage;
}

int ScoreY(const ChartView& view, float value)
{
    const double offset = (double(view.TopStage) - double(TruncScore(value, view.BottomStage, ScaleTopStage(view)))) *
                          20.0 * double(view.StageScale);
    return int(numtext::RoundHalfEven(offset)) + 40;
}

int DateColumnX(const ChartView& view, int column)
{
    const int even = (column - view.FirstDateColumn + 1) * 35 + 40;
    if (!view.RealTimeSpacing)
        return even;
    // The first and last shown dates keep their places; the others lie
    // between them by their days. Dates that are none sort last, so a
    // calendar last date means calendar dates throughout.
    const int first = std::max(0, view.FirstDateColumn);
    const int last = std::min(first + ShownDateColumns, int(view.DateDays.size())) - 1;
    if (column < first || column > last || last <= first)
        return even;
    const qint64 from = view.DateDays[std::size_t(first)];
    const qint64 to = view.DateDays[std::size_t(last)];
    const qint64 day = view.DateDays[std::size_t(column)];
    if (from == NoCalendarDay || to == NoCalendarDay || to <= from)
        return even;
    const int left = (first - view.FirstDateColumn + 1) * 35 + 40;
    const int right = (last - view.FirstDateColumn + 1) * 35 + 40;
    return left + int(std::llround(double(day - from) * double(right - left) / double(to - from)));
}

QColor PlayerColour(int row)
{
    // Okabe and Ito's colours for colour-blind eyes, darkened where needed
    // for a contrast of at least 3:1 on white; yellow is the highlight's.
    // Eight colours against five marker shapes: each of 40 rows has its own
    // pair, and neighbouring rows differ in both.
    static const std::array<QColor, 8> colours{QColor(0, 0, 0),      QColor(178, 106, 0),  QColor(0, 114, 178),
                                               QColor(213, 94, 0),   QColor(0, 158, 115),  QColor(204, 121, 167),
                                               QColor(58, 135, 200), QColor(127, 127, 127)};
    if (row < 0 || row >= ChartedPlayers)
        return Qt::black;
    return colours[std::size_t(row) % colours.size()];
}

void DrawGraphPoint(QPainter& canvas, int scaleX, int scaleY, int x, int y, int row)
{
    // Setting a pen costs more than the few lines of a marker: set it only
    // when the colour or the style changes.
    const QPen& pen = canvas.pen();
    if (pen.color() != PlayerColour(row) || pen.style() != Qt::SolidLine)
        SetChartPen(canvas, PlayerColour(row), pen.width());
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

bool MarkerShown(const ChartView& view, float v)
{
    return float(view.BottomStage) <= v && v <= float(ScaleTopStage(view));
}

std::vector<QPolygonF> DateLabelOutlines(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY)
{
    const Scaled s{scaleX, scaleY};
    const std::vector<QPoint> corners = DateLabelCorners(canvas, chart, s);
    std::vector<QPolygonF> outlines;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::string& date = chart.Matrix.DateTexts[std::size_t(chart.View.FirstDateColumn) + i];
        outlines.push_back(RotatedTextOutline(canvas, date, corners[i].x(), corners[i].y(), DateAngle, DateSize));
    }
    return outlines;
}

std::string RowTestTag(const StatisticsChart& chart, int row)
{
    if (std::size_t(row) >= chart.Matrix.TestTags.size())
        return {};
    std::string tag;
    bool first = true;
    for (int c = std::max(0, chart.View.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        if (Score(chart, row, c) == 0.0f)
            continue;
        const std::string& t = chart.Matrix.TestTags[std::size_t(row)][std::size_t(c)];
        if (!first && t != tag)
            return {};
        tag = t;
        first = false;
    }
    return tag;
}

std::vector<std::string> ResultLabelLines(const StatisticsChart& chart, int row, int column)
{
    const std::array<std::string, 6> parts =
        LabelParts(chart.Matrix.ResultTexts[std::size_t(row)][std::size_t(column)]);
    std::vector<std::string> lines;
    std::string first = parts[0];
    if (!parts[1].empty())
        first += (first.empty() ? "" : " \u00B7 ") + parts[1] + " m";
    if (!first.empty())
        lines.push_back(first);
    if (!parts[2].empty())
        lines.push_back(parts[2] + " ml/kg/min");
    // The test is named here when the shown results are of more than one;
    // otherwise once, beside the highlighted name.
    if (std::size_t(row) < chart.Matrix.TestTags.size() && RowTestTag(chart, row).empty()) {
        const std::string& tag = chart.Matrix.TestTags[std::size_t(row)][std::size_t(column)];
        if (!tag.empty())
            lines.push_back(TestNameOfTag(tag));
    }
    return lines;
}

std::vector<QRect> ResultLabelBoxes(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX, int scaleY)
{
    const Scaled s{scaleX, scaleY};
    const ChartView& view = chart.View;
    const QRect area(0, 0, s.X(chart.Width), s.Y(PlotBottom));
    std::vector<QRect> taken;
    std::vector<QPoint> points;
    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        if (Score(chart, row, c) == 0.0f)
            continue;
        points.emplace_back(s.X(DateColumnX(view, c)), s.Y(ScoreY(view, Score(chart, row, c))));
        taken.emplace_back(points.back() - QPoint(4 * scaleX, 4 * scaleY), QSize(9 * scaleX, 9 * scaleY));
    }
    // Keep clear of the title and the player's own line where there is room.
    const QSize title = TextExtent(canvas, chart.TeamName, ChartFace, 20);
    taken.emplace_back(QPoint((chart.Width * scaleX) / 2 - title.width() / 2, s.Y(TitleTop)), title);
    for (std::size_t p = 1; p < points.size(); ++p)
        for (int step = 1; step < 4; ++step) {
            const QPoint on = points[p - 1] + (points[p] - points[p - 1]) * step / 4;
            taken.emplace_back(on - QPoint(3 * scaleX, 3 * scaleY), QSize(7 * scaleX, 7 * scaleY));
        }
    std::vector<QRect> boxes;
    std::size_t i = 0;
    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        if (Score(chart, row, c) == 0.0f)
            continue;
        const QSize size = TextBoxSize(canvas, ResultLabelLines(chart, row, c), ResultLabelSize);
        boxes.push_back(PlaceBesidePoint(points[i++], size, area, taken, 6 * scaleY));
        taken.push_back(boxes.back());
    }
    return boxes;
}

void DrawBeepTestResults(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY, int penWidth)
{
    const Scaled s{scaleX, scaleY};
    const ChartView& view = chart.View;
    const int right = chart.Width - 40;

    // The full view reaches up to stage 21, so that results above stage 20
    // stand apart above its line.
    const int top = StageLineY(view, ScaleTopStage(view));
    SetChartPen(canvas, Silver, penWidth);
    for (int stage = view.BottomStage; stage <= ScaleTopStage(view); ++stage) {
        SetPenDotted(canvas, stage % 5 != 0);
        ThinLinesCosmetic(canvas);
        DrawLineBetween(canvas, s.X(40), s.Y(StageLineY(view, stage)), s.X(right), s.Y(StageLineY(view, stage)));
    }
    SetPenDotted(canvas, true);
    if (view.RealTimeSpacing) {
        // A line at each date.
        for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c)
            DrawLineBetween(canvas, s.X(DateColumnX(view, c)), s.Y(top), s.X(DateColumnX(view, c)), s.Y(PlotBottom));
    } else {
        for (int k = 1; k <= ShownDateColumns; ++k)
            DrawLineBetween(canvas, s.X(35 * k + 40), s.Y(top), s.X(35 * k + 40), s.Y(PlotBottom));
    }

    SetChartPen(canvas, Qt::black, penWidth);
    DrawBox(canvas, s.X(40), s.Y(top), s.X(right), s.Y(PlotBottom));

    for (int row = 0; row < ChartedRows(chart); ++row) {
        SetChartPen(canvas, PlayerColour(row), penWidth);
        DrawPlayerLine(canvas, chart, row, s);
    }

    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        const int x = DateColumnX(view, c);
        for (int row = 0; row < ChartedRows(chart); ++row) {
            const float v = Score(chart, row, c);
            if (v != 0.0f && MarkerShown(view, v))
                DrawGraphPoint(canvas, scaleX, scaleY, s.X(x), s.Y(ScoreY(view, v)), row);
        }
    }
    const std::vector<QPoint> corners = DateLabelCorners(canvas, chart, s);
    // Dates closer than a column apart (spaced by real time) leave out
    // labels, the newest kept, so that no two run into each other.
    int lastLabelX = std::numeric_limits<int>::max();
    for (std::size_t i = corners.size(); i-- > 0;) {
        if (lastLabelX - corners[i].x() < s.X(35))
            continue;
        lastLabelX = corners[i].x();
        DrawRotatedText(canvas, chart.Matrix.DateTexts[std::size_t(view.FirstDateColumn) + i], corners[i].x(),
                        corners[i].y(), DateAngle, DateSize);
    }

    const int titleWidth = TextExtent(canvas, chart.TeamName, ChartFace, 20).width();
    DrawText(canvas, chart.TeamName, (chart.Width * scaleX) / 2 - titleWidth / 2, s.Y(TitleTop), 0, 20);

    if (view.Zoomed) {
        for (int stage = view.BottomStage; stage <= view.TopStage; ++stage)
            DrawText(canvas, IntToText(stage), s.X(20), s.Y(StageLineY(view, stage) - 7), 0, 16);
    } else {
        DrawText(canvas, "5", s.X(28), s.Y(333), 0, 16);
        DrawText(canvas, "10", s.X(20), s.Y(233), 0, 16);
        DrawText(canvas, "15", s.X(20), s.Y(133), 0, 16);
        DrawText(canvas, "20", s.X(20), s.Y(33), 0, 16);
    }
    const std::string axis = "Stage";
    DrawRotatedText(canvas, axis, s.X(3), s.Y(240) + TextWidth(canvas, axis, 16) / 2, -90.0, 16);

    if (!chart.ShowLegend)
        return;
    const std::vector<std::string> names = LegendNames(canvas, chart, scaleX);
    for (int row = 0; row < ChartedRows(chart); ++row) {
        const int x = view.LegendColumnX[std::size_t(row / 5)];
        const int y = view.LegendRowY[std::size_t(row % 5)];
        DrawText(canvas, names[std::size_t(row)], s.X(x), s.Y(y), 0, LegendSize);
        DrawGraphPoint(canvas, scaleX, scaleY, s.X(x - 8), s.Y(y + 6), row);
    }
}

void DrawHighlitedPlayer(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX, int scaleY, int penWidth)
{
    if (row < 0 || row >= ChartedRows(chart))
        return;
    const Scaled s{scaleX, scaleY};
    const ChartView& view = chart.View;
    if (chart.ShowLegend) {
        // The whole name, moved left where it would leave the picture. The
        // chart shows one test, named by the window's chooser and the title.
        const std::string name = ShownPlayerName(chart.Matrix, std::size_t(row));
        const int x = std::min(s.X(view.LegendColumnX[std::size_t(row / 5)]),
                               s.X(chart.Width) - 2 - TextWidth(canvas, name, LegendSize));
        DrawText(canvas, name, std::max(0, x), s.Y(view.LegendRowY[std::size_t(row % 5)]), 0, LegendSize, Yellow);
    }

    SetChartPen(canvas, Yellow, penWidth * 10);
    DrawPlayerLine(canvas, chart, row, s);
    SetChartPen(canvas, PlayerColour(row), penWidth * 2);
    DrawPlayerLine(canvas, chart, row, s);

    SetChartPen(canvas, PlayerColour(row), penWidth);
    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c) {
        const float v = Score(chart, row, c);
        if (v != 0.0f && MarkerShown(view, v))
            DrawGraphPoint(canvas, scaleX, scaleY, s.X(DateColumnX(view, c)), s.Y(ScoreY(view, v)), row);
    }
    const std::vector<QRect> boxes = ResultLabelBoxes(canvas, chart, row, scaleX, scaleY);
    // Each label joined to its point, so that a label moved away from a
    // crowded point still tells whose it is.
    SetChartPen(canvas, LeaderColour, penWidth);
    std::size_t i = 0;
    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c)
        if (Score(chart, row, c) != 0.0f) {
            const QPoint point(s.X(DateColumnX(view, c)), s.Y(ScoreY(view, Score(chart, row, c))));
            const QPoint end = LabelLeaderEnd(point, boxes[i++]);
            DrawLineBetween(canvas, point.x(), point.y(), end.x(), end.y());
        }
    i = 0;
    for (int c = std::max(0, view.FirstDateColumn); c <= LastShownColumn(chart); ++c)
        if (Score(chart, row, c) != 0.0f)
            DrawTextBox(canvas, ResultLabelLines(chart, row, c), boxes[i++], ResultLabelSize, Yellow);
}
