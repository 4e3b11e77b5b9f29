#pragma once
// Drawing helpers shared by the track picture, the statistics chart and the
// printed page: texts at an angle, lines, boxes and clearing a picture.
//
// A picture's canvas keeps its pen, brush and font from one drawing call to
// the next. A QPainter forgets them when it ends, so a picture that is drawn
// on by several handlers carries a CanvasState beside it, and CanvasPainter
// opens a painter that starts from that state and stores it back.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

// The pen, brush and font a canvas keeps between drawing calls.
struct CanvasState {
    QPen Pen;
    QBrush Brush{Qt::white};
    QFont Font;
    CanvasState();
};

// A painter on a picture that starts from the picture's canvas state and
// writes the state back when it is destroyed. A null picture gets no painter
// (isActive() is false) and nothing is drawn.
class CanvasPainter : public QPainter {
public:
    CanvasPainter(QImage& picture, CanvasState& state);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

private:
    CanvasState& state_;
};

// The pen of our canvases: a line of width 1 leaves out its end point, wider
// lines have round ends and joins.
QPen CanvasPen(const QColor& colour, int width);
void SetPen(QPainter& canvas, const QColor& colour, int width);
void SetPenColour(QPainter& canvas, const QColor& colour); // keeps the width
void SetPenWidth(QPainter& canvas, int width);             // keeps the colour
// A dotted pen (one dot, one gap, in pen widths) or a solid one again; keeps
// colour and width.
void SetPenDotted(QPainter& canvas, bool dotted);

// The point size DrawTextAt uses for a size: the nearest integer to
// size x 0.62, halves to the even neighbour (70 -> 43, 17 -> 11).
int FontPointSize(int size);

// Where each character of a slanted text goes: step = textWidth / charCount
// (integer division), dy = -(tan(angle) x step rounded to the nearest
// integer, halves to even); character i at (x + i step, y + i dy).
// Characters that would lie beyond the coordinate range (angles near +-90
// degrees) are left out.
std::vector<QPoint> SlantedPositions(int x, int y, int angle, int textWidth, int charCount);

// Draws text (Windows-1252 bytes) with its top-left corner at (x, y), in the
// face faceName (its stand-in when that one is not installed, see
// fonts::ResolveFace) at
// FontPointSize(size), in fontColour on opaque cells of backgroundColour.
// A non-zero angle draws the characters one by one along the slant of
// SlantedPositions. The painter's pen and brush are as before afterwards;
// the font stays as set. `ignored` has no effect.
void DrawTextAt(QPainter& canvas, const std::string& text, int x, int y, int angle, const QString& faceName, int size,
                int ignored, QColor fontColour, QColor backgroundColour);

// The width and height of the cell DrawTextAt draws for text at angle 0.
QSize TextExtent(QPainter& canvas, const std::string& text, const QString& faceName, int size);

// A line from (x1, y1) to (x2, y2) with the canvas's pen.
void DrawLineBetween(QPainter& canvas, int x1, int y1, int x2, int y2);

// Four lines: top, left, bottom, right, in that order.
void DrawBox(QPainter& canvas, int left, int top, int right, int bottom);

// Fills the whole paint device white with a white brush; the brush stays white.
void ClearToWhite(QPainter& canvas);
void ClearToWhite(QImage& bitmap);
void ClearToWhite(QImage& bitmap, CanvasState& state);
