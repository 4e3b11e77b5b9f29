#pragma once
// The stick-figure runner of the track picture: its four poses, where the
// elapsed part of a lap puts it, and the two end lines of the track.

#include <QColor>
#include <QLine>
#include <QPainter>
#include <optional>
#include <vector>

// The track: two vertical end lines at x = TrackLeft and TrackLeft + length.
inline constexpr int TrackLeft = 100;
inline constexpr int TrackLineTop = 250;
inline constexpr int TrackLineBottom = 350;
// Pen widths of the figure and of the end lines.
inline constexpr int RunnerPenWidth = 2;
inline constexpr int RunnerHeadPenWidth = 8;

struct RunnerSegment {
    QLine Line;
    int Width = RunnerPenWidth;
};

// The 13 segments of pose 1..4 in drawing order, with the hip at (x, y) and
// every horizontal offset multiplied by direction (+1 right, -1 left). The
// last one is the head, drawn with the thick pen. Any other pose gives none.
std::vector<RunnerSegment> RunnerSegments(int pose, int x, int y, int direction);

// Draws pose with the hip at (x, y): pen colour, width 2 for the body and
// limbs, width 8 for the head. The pen is left at width 8.
void DrawRunnerFigure(QPainter& canvas, int pose, int x, int y, int direction, const QColor& colour);

// The two end lines of the track with the canvas's pen.
void DrawTrackEndLines(QPainter& canvas, int trackLength);

// Pixels run along the track: the nearest integer (halves to even) to
// lapElapsed / lapTime x trackLength. Empty when that is not a number or lies
// far beyond any picture: such a value is never converted to an integer.
std::optional<int> LapPosition(double lapElapsed, double lapTime, int trackLength);

// The hip's x for a position p along the lap: from the left end line when
// running right, from the right end line (paintBoxWidth - 108) when running left.
int RunnerXFor(int p, int direction, int paintBoxWidth);

// The pose drawn before pose (1 -> 4, 2 -> 1, 3 -> 2, 4 -> 3; 0 for others)
// and the one after it (4 -> 1, others + 1).
int PreviousPose(int pose);
int NextPose(int pose);
