#pragma once
// The statistics chart: stages (up) against test dates (across), one line
// and marker per player, date labels, stage numbers, the team name and a
// legend. It draws on any canvas: the screen picture with scales 1, 1, 1, a
// printed page with larger whole-number scales. Every x given in paint-box
// pixels is multiplied by scaleX, every y by scaleY.

#include "statistics/chart_view.h"

#include <QColor>
#include <QPainter>
#include <string>

// The face of every chart text.
inline constexpr const char* ChartFace = "MS Sans Serif";

// The colour of a player row (one per five rows; rows from 40 have none and
// get black).
QColor PlayerColour(int row);

// The whole chart on a white canvas.
void DrawBeepTestResults(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY, int penWidth);

// The marker of a row at the device point (x, y), 7 scaled pixels across,
// with the canvas's pen width: the row's colour, its shape by row mod 5.
void DrawGraphPoint(QPainter& canvas, int scaleX, int scaleY, int x, int y, int row);

// One player's highlight over a drawn chart: the legend name on yellow, the
// line over a broad yellow band, the markers and, above each result, its
// score, distance and VO2 max on yellow.
void DrawHighlitedPlayer(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX, int scaleY,
                         int penWidth);

// The row whose legend name lies under (x, y) on a screen canvas; -1 for none.
int LegendPlayerAt(QPainter& canvas, const StatisticsChart& chart, int x, int y);

// The legend text of a row: its name, cut and ended with an ellipsis when it
// is wider than its legend column.
std::string LegendName(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX);

// The y (paint-box pixels, before scaling) of stage s and of a score value.
int StageLineY(const ChartView& view, int stage);
int ScoreY(const ChartView& view, float value);
// The x of a matrix column.
int DateColumnX(const ChartView& view, int column);
