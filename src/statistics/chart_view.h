#pragma once
// What the statistics chart shows: the stage window, the first date column,
// the legend grid and the hover state. The window owns one and changes it on
// mouse and scroll-bar events; the drawing only reads it.

#include "statistics/results_matrix.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <array>
#include <string>
#include <vector>

struct ChartView {
    int TopStage = 20;
    int BottomStage = 0;
    int StageScale = 1; // one stage is 20 x StageScale pixels
    bool Zoomed = false;
    int FirstDateColumn = 0;
    // Dates spaced by their real time apart, when every shown date is a
    // calendar date; evenly otherwise. DateDays: each column's Julian day
    // (the matrix's), NoCalendarDay for none.
    bool RealTimeSpacing = false;
    std::vector<qint64> DateDays;
    std::array<int, 9> LegendColumnX{60, 163, 266, 369, 472, 575, 678, 781, 884};
    std::array<int, 5> LegendRowY{500, 520, 540, 560, 580}; // below the plot and its date labels
    int HoveredPlayer = -1;
    int PreviousHoveredPlayer = -1;
    int PrintHighlightPlayer = -1;
    bool ChartRedrawRequested = false;
    bool CloseRequested = false;
};

// The paint box: the plot (40..825 x 40..440), the date labels under it
// and the legend below them, so that no name ever covers a result.
inline constexpr int ChartPictureWidth = 865;
inline constexpr int ChartPictureHeight = 600;
inline constexpr int PlotBottom = 440;
inline constexpr int LegendTop = 496; // the date labels end above it

// Everything one drawing of the chart reads.
struct StatisticsChart {
    ResultsMatrix Matrix;
    ChartView View;
    std::string TeamName; // the title
    int Width = ChartPictureWidth;
    int Height = ChartPictureHeight;
    bool ShowLegend = true; // a one-player chart (the player report) has none
};

inline constexpr int ShownDateColumns = 22;
inline constexpr int ChartedPlayers = 40; // rows with a colour, a marker and a legend place

// Opening: full stage range, unzoomed, nothing hovered, the legend grid of
// a paint box width wide.
void ResetChartView(ChartView& view, int width);

// The stage of a left click at y on the unzoomed scale: 20 - (y - 40) / 20
// taken to the nearest integer, halves to even.
int StageClicked(int y);

// A left click at stage s: zoom on five stages around it (up to stage 21),
// or back to the full range when zoomed. Outside 0..21 nothing changes. Returns true when
// the view changed.
bool ZoomAtStage(ChartView& view, int stage);

// Where the chart stands in a paint box that the window's size gives it:
// grown by one factor across and down (so its texts keep their shape) to
// fill the box as far as that allows, centred; never shrunk.
struct ChartPlacement {
    double Scale = 1.0;
    QPointF Offset;
};
ChartPlacement PlaceChart(const QSize& box, int chartWidth, int chartHeight);
// The chart's own point (its paint-box pixels at size 1) under a point of
// the box.
QPoint ChartPointOf(const ChartPlacement& placement, const QPoint& boxPoint);

// How many date columns a key scrolls: one for the arrows, a chart's width
// for Page Up and Page Down, all the way for Home and End; 0 for any other
// key.
int DateScrollOfKey(int key);
// How many a turn of the mouse wheel scrolls: one a notch (120 eighths of a
// degree), a forward turn back in time; smaller turns are kept in
// pendingDelta until they make a notch.
int DateScrollOfWheel(int& pendingDelta, int angleDelta);

// Whole-number page scales for a page of pageWidth x pageHeight device
// pixels: the largest that keeps the chart on the page, at least 1.
struct PageScales {
    int ScaleX = 1;
    int ScaleY = 1;
    int PenWidth = 0;
};
PageScales ChartPageScales(int pageWidth, int pageHeight, int chartWidth, int chartHeight);
