#pragma once
// The statistics chart: stages (up) against test dates (across), one line
// and marker per player, date labels, stage numbers, the team name and a
// legend. It draws on any canvas: the screen picture with scales 1, 1, 1, a
// printed page with larger whole-number scales. Every x given in paint-box
// pixels is multiplied by scaleX, every y by scaleY.

#include "statistics/chart_view.h"

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <string>
#include <vector>

// The face of every chart text.
inline constexpr const char* ChartFace = "MS Sans Serif";

// The colour of a player row: eight colours a colour-blind eye tells apart,
// in turn (rows from 40 have none and get black).
QColor PlayerColour(int row);

// The whole chart on a white canvas.
void DrawBeepTestResults(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY, int penWidth);

// The marker of a row at the device point (x, y), 7 scaled pixels across,
// with the canvas's pen width: the row's colour, its shape by row mod 5.
void DrawGraphPoint(QPainter& canvas, int scaleX, int scaleY, int x, int y, int row);

// One player's highlight over a drawn chart: the whole legend name on
// yellow, the line over a broad yellow band, the markers and, beside each
// result, a yellow box with its score, distance, VO2 max and test, placed
// inside the picture and clear of the other boxes.
void DrawHighlitedPlayer(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX, int scaleY, int penWidth);

// The row whose legend name lies under (x, y) on a screen canvas; -1 for none.
int LegendPlayerAt(QPainter& canvas, const StatisticsChart& chart, int x, int y);

// The legend texts of the charted rows: each name, cut and ended with an
// ellipsis when it is wider than its legend column. Names cut alike are
// cut again with the ellipsis inside, keeping their ends, so that no two
// legend texts are the same.
std::vector<std::string> LegendNames(QPainter& canvas, const StatisticsChart& chart, int scaleX);
std::string LegendName(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX);

// Where the chart's texts lie, in device pixels, for the layout tests and
// the report: the date label of each shown column (turned 30 degrees,
// descending to the right), each charted row's legend entry (marker and
// name) and the boxes of a highlighted row's result labels.
std::vector<QPolygonF> DateLabelOutlines(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY);
std::vector<QRect> LegendBoxes(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY);
std::vector<QRect> ResultLabelBoxes(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX, int scaleY);

// The lines of a result's label: "3:4 · 340 m", "28.00 ml/kg/min" and the
// test's name when the row's shown results are of more than one test.
std::vector<std::string> ResultLabelLines(const StatisticsChart& chart, int row, int column);
// The test tag all of a row's shown results share; empty when they differ
// or carry none.
std::string RowTestTag(const StatisticsChart& chart, int row);

// True when a value gets a marker: inside the stage scale.
bool MarkerShown(const ChartView& view, float value);
// The highest stage of the scale: the zoomed window's top, or stage 21 in
// the full view, which leaves room above stage 20 for the results beyond
// it.
int ScaleTopStage(const ChartView& view);
// Where the line that joins a result's label to its point meets the
// label: the box's point nearest to it.
QPoint LabelLeaderEnd(const QPoint& point, const QRect& box);
// The y (paint-box pixels, before scaling) of stage s and of a score value.
int StageLineY(const ChartView& view, int stage);
int ScoreY(const ChartView& view, float value);
// The x of a matrix column.
int DateColumnX(const ChartView& view, int column);
