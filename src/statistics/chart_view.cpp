/*
 * Holds the arithmetic behind the chart window on the plain structs of the header. It resets the
 * view, turns a click height into a stage and toggles the zoom around it. It fits the chart into a
 * paint box and maps box points back to chart points. It also converts keys and wheel turns into
 * date-column scrolls and picks whole-number print scales. ResetChartView and ZoomAtStage change a
 * ChartView in place; the other functions only compute from their arguments.
 */
#include "statistics/chart_view.h"

#include <Qt>
#include <algorithm>
#include <cmath>
#include <limits>

void ResetChartView(ChartView& view, int width)
{
    view.TopStage = 20;
    view.BottomStage = 0;
    view.StageScale = 1;
    view.Zoomed = false;
    view.HoveredPlayer = -1;
    view.PreviousHoveredPlayer = -1;
    view.PrintHighlightPlayer = -1;
    view.ChartRedrawRequested = true;
    view.CloseRequested = false;
    // The width after a 40-pixel margin is cut into eight steps. A width of 865 gives 825 / 8 =
    // 103, so the columns fall at 60, 163 ... 884, the same as the struct's defaults.
    const int step = (width - 40) / 8;
    for (std::size_t k = 0; k < view.LegendColumnX.size(); ++k)
        view.LegendColumnX[k] = 60 + int(k) * step;
    // The legend rows are fixed and do not depend on width.
    view.LegendRowY = {500, 520, 540, 560, 580};
}

int StageClicked(int y)
{
    // (y - 40) / 20 in whole numbers, so a half is an exact half.
    const long long offset = (long long)y - 40;
    // C++ division truncates toward zero, so for a negative offset whole is lowered by one and
    // rest moved into 0..19. Example: y 25 gives offset -15, whole 0 and rest -15, which become -1
    // and 5; no rounding up follows, so the stage is 21.
    long long whole = offset / 20;
    long long rest = offset % 20;
    if (rest < 0) {
        whole -= 1;
        rest += 20;
    }
    // Rounds half to even. For y 50 the offset is 10, so whole is 0 and rest 10; whole is even and
    // stays, giving stage 20. For y 70 the offset is 30, so whole is 1 and rest 10; whole is odd
    // and becomes 2, giving stage 18.
    if (rest > 10 || (rest == 10 && whole % 2 != 0))
        whole += 1;
    // Working in long long and clamping keeps an extreme y from overflowing int.
    return int(std::clamp(20 - whole, -1000000LL, 1000000LL));
}

bool ZoomAtStage(ChartView& view, int stage)
{
    if (stage < 0 || stage > HighestChartStage)
        return false;
    if (view.Zoomed) {
        view.StageScale = 1;
        view.Zoomed = false;
        view.TopStage = 20;
        view.BottomStage = 0;
    } else {
        view.StageScale = 5;
        view.Zoomed = true;
        // Up to stage 21, so that results beyond stage 20 keep their markers.
        view.TopStage = std::clamp(stage + 2, 4, HighestChartStage);
        view.BottomStage = view.TopStage - 4;
    }
    return true;
}

PageScales ChartPageScales(int pageWidth, int pageHeight, int chartWidth, int chartHeight)
{
    PageScales scales;
    // Integer division picks the largest whole factor; a chart wider than the page gives 0, which
    // is raised to 1. Example: a page 3300 pixels wide and a chart 865 wide give 3. A chart size
    // of zero or less counts as scale 1.
    scales.ScaleX = std::max(1, chartWidth > 0 ? pageWidth / chartWidth : 1);
    scales.ScaleY = std::max(1, chartHeight > 0 ? pageHeight / chartHeight : 1);
    // Half the horizontal scale: 3 gives 1, and 1 gives 0.
    scales.PenWidth = scales.ScaleX / 2;
    return scales;
}

ChartPlacement PlaceChart(const QSize& box, int chartWidth, int chartHeight)
{
    ChartPlacement placement;
    // An empty box or chart leaves the default placement: scale 1, offset (0, 0).
    if (chartWidth <= 0 || chartHeight <= 0 || box.isEmpty())
        return placement;
    // The smaller of the two ratios keeps the whole chart in the box, and the max never lets it
    // shrink. Example: a box of 1730 x 900 and a chart of 865 x 600 give ratios 2 and 1.5, so the
    // scale is 1.5. The offsets are floor((1730 - 1297.5) / 2) = 216 and 0.
    placement.Scale = std::max(1.0, std::min(double(box.width()) / chartWidth, double(box.height()) / chartHeight));
    placement.Offset = QPointF(std::floor((box.width() - chartWidth * placement.Scale) / 2.0),
                               std::floor((box.height() - chartHeight * placement.Scale) / 2.0));
    // In a box smaller than the chart, scale 1 would give a negative offset; zero pins the chart's
    // top-left corner to the box's.
    placement.Offset.setX(std::max(0.0, placement.Offset.x()));
    placement.Offset.setY(std::max(0.0, placement.Offset.y()));
    return placement;
}

QPoint ChartPointOf(const ChartPlacement& placement, const QPoint& boxPoint)
{
    // The inverse of PlaceChart. floor makes a point left of or above the chart map to a negative
    // coordinate instead of rounding toward 0.
    return QPoint(int(std::floor((boxPoint.x() - placement.Offset.x()) / placement.Scale)),
                  int(std::floor((boxPoint.y() - placement.Offset.y()) / placement.Scale)));
}

int DateScrollOfKey(int key)
{
    // Large enough to reach either end of any date range. Half of the int maximum leaves room to
    // add it to a non-negative index below that size without overflowing int.
    constexpr int AllTheWay = std::numeric_limits<int>::max() / 2;
    switch (key) {
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Right:
        return 1;
    case Qt::Key_PageUp:
        return -ShownDateColumns;
    case Qt::Key_PageDown:
        return ShownDateColumns;
    case Qt::Key_Home:
        return -AllTheWay;
    case Qt::Key_End:
        return AllTheWay;
    default:
        return 0;
    }
}

int DateScrollOfWheel(int& pendingDelta, int angleDelta)
{
    // A fine-grained wheel or touch pad moves a column once its small turns
    // add up to a notch.
    pendingDelta += angleDelta;
    // Division truncates toward zero, so a partial notch of either sign stays in pendingDelta.
    // Example: 200 gives 1 notch, keeps 80 and returns -1; -130 gives -1 notch, keeps -10 and
    // returns 1.
    const int notches = pendingDelta / 120;
    pendingDelta -= notches * 120;
    return -notches;
}
