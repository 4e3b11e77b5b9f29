#pragma once
// The texts of the statistics chart that are not drawn cell by cell: whole
// rotated texts (the date labels, the axis title) and boxes of several lines
// (the labels of a highlighted player's results), with the outlines a
// layout needs to keep them apart and inside the picture.

#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <string>
#include <vector>

// The chart's font at a nominal size: the face "MS Sans Serif" or its
// stand-in, at nominal x 0.62 points.
QFont ChartFont(const QPainter& canvas, int size);

// The outline of text drawn whole, turned by angle degrees (clockwise, so
// 30 descends to the right) about the top-left corner of its cell at
// (x, y), in device pixels.
QPolygonF RotatedTextOutline(QPainter& canvas, const std::string& text, int x, int y, double angle, int size);

// Draws text (Windows-1252) as one piece turned about the top-left corner of
// its cell at (x, y), black on white cells.
void DrawRotatedText(QPainter& canvas, const std::string& text, int x, int y, double angle, int size);

// A box of text lines, black on a coloured ground with a thin frame.
QSize TextBoxSize(QPainter& canvas, const std::vector<std::string>& lines, int size);
void DrawTextBox(QPainter& canvas, const std::vector<std::string>& lines, const QRect& box, int size,
                 const QColor& ground);

// Where a box of size goes beside the point: above it, below it, then to
// its left and right and further away, the first place that lies inside
// area and overlaps none of taken; the first place (moved inside area) when
// every one overlaps.
QRect PlaceBesidePoint(const QPoint& point, const QSize& size, const QRect& area, const std::vector<QRect>& taken,
                       int gap);
