/*
 * Builds and draws the stick-figure runner from fixed offset tables and turns lap progress into
 * track positions. RunnerSegments turns a pose's four strokes plus the shared neck and head into
 * absolute lines, mirrored by direction. DrawRunnerFigure draws those lines with the matching pen
 * widths. PreviousPose and NextPose step through the four-pose cycle.
 */
#include "track/runner.h"

#include "track/drawing.h"

#include <array>
#include <cmath>

namespace {

struct Offset {
    int Dx;
    int Dy;
};

// A polyline from the hip or the shoulder through up to three points.
struct Stroke {
    Offset From;
    std::array<Offset, 3> Points;
    // How many of Points are used; the strokes here use 3 or 2.
    int Count;
};

constexpr Offset Hip{0, 0};
constexpr Offset Shoulder{2, -28};

// Leg A, leg B, body with arm A, arm B; the neck and head are the same in
// every pose.
constexpr std::array<std::array<Stroke, 4>, 4> Poses{{
    {{{Hip, {{{24, 2}, {16, 24}, {24, 30}}}, 3},
      {Hip, {{{-20, 18}, {-44, 26}, {-46, 36}}}, 3},
      {Hip, {{{2, -28}, {-16, -24}, {-8, -8}}}, 3},
      {Shoulder, {{{18, -20}, {30, -32}}}, 2}}},
    {{{Hip, {{{10, 24}, {4, 48}, {14, 50}}}, 3},
      {Hip, {{{-2, 26}, {-26, 16}, {-34, 24}}}, 3},
      {Hip, {{{2, -28}, {-10, -14}, {6, -6}}}, 3},
      {Shoulder, {{{10, -12}, {28, -14}}}, 2}}},
    {{{Hip, {{{10, 22}, {-14, 20}, {-22, 28}}}, 3},
      {Hip, {{{0, 24}, {-8, 48}, {2, 50}}}, 3},
      {Hip, {{{2, -28}, {-2, -10}, {8, 0}}}, 3},
      {Shoulder, {{{2, -10}, {18, -12}}}, 2}}},
    {{{Hip, {{{20, 16}, {0, 34}, {4, 42}}}, 3},
      {Hip, {{{-4, 26}, {-16, 48}, {-8, 52}}}, 3},
      {Hip, {{{2, -28}, {-12, -16}, {-4, -2}}}, 3},
      {Shoulder, {{{14, -14}, {26, -26}}}, 2}}},
}};

constexpr Offset Neck{4, -42};
constexpr Offset Head{6, -52};

// Beyond this many pixels a position is no place on any picture.
constexpr double FarthestPosition = 1 << 20;

} // namespace

std::vector<RunnerSegment> RunnerSegments(int pose, int x, int y, int direction)
{
    std::vector<RunnerSegment> segments;
    if (pose < 1 || pose > 4)
        return segments;
    // Only horizontal offsets flip with direction; y offsets always grow downwards from the hip.
    const auto at = [&](Offset o) { return QPoint(x + o.Dx * direction, y + o.Dy); };
    for (const Stroke& stroke : Poses[std::size_t(pose - 1)]) {
        QPoint from = at(stroke.From);
        for (int i = 0; i < stroke.Count; ++i) {
            const QPoint to = at(stroke.Points[std::size_t(i)]);
            segments.push_back({QLine(from, to), RunnerPenWidth});
            // Each segment starts where the previous one ended, so a three-point stroke gives
            // three joined segments. 3 + 3 + 3 + 2 segments plus neck and head make 13.
            from = to;
        }
    }
    segments.push_back({QLine(at(Shoulder), at(Neck)), RunnerPenWidth});
    segments.push_back({QLine(at(Neck), at(Head)), RunnerHeadPenWidth});
    return segments;
}

void DrawRunnerFigure(QPainter& canvas, int pose, int x, int y, int direction, const QColor& colour)
{
    SetPen(canvas, colour, RunnerPenWidth);
    for (const RunnerSegment& segment : RunnerSegments(pose, x, y, direction)) {
        // Only the head differs from width 2, so the pen is rebuilt once per figure, keeping its
        // colour.
        if (segment.Width != canvas.pen().width())
            SetPenWidth(canvas, segment.Width);
        DrawLineBetween(canvas, segment.Line.x1(), segment.Line.y1(), segment.Line.x2(), segment.Line.y2());
    }
    // Leaves width 8 even for a pose with no segments.
    SetPenWidth(canvas, RunnerHeadPenWidth);
}

void DrawTrackEndLines(QPainter& canvas, int trackLength)
{
    DrawLineBetween(canvas, TrackLeft, TrackLineTop, TrackLeft, TrackLineBottom);
    DrawLineBetween(canvas, TrackLeft + trackLength, TrackLineTop, TrackLeft + trackLength, TrackLineBottom);
}

std::optional<int> LapPosition(double lapElapsed, double lapTime, int trackLength)
{
    const double position = lapElapsed / lapTime * double(trackLength);
    // Example: 1.5 s of a 3 s lap over 400 pixels gives 200. A lap time of 0 gives infinity or
    // NaN, hence an empty result.
    if (!std::isfinite(position) || std::fabs(position) > FarthestPosition)
        return std::nullopt;
    return int(std::nearbyint(position)); // the default rounding mode takes halves to even
}

int RunnerXFor(int p, int direction, int paintBoxWidth)
{
    // Any direction not above 0, including 0, counts from the right.
    return direction > 0 ? TrackLeft + p : (paintBoxWidth - 108) - p;
}

int PreviousPose(int pose)
{
    switch (pose) {
    case 1:
        return 4;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

int NextPose(int pose)
{
    // Wraps only at 4: 0 gives 1 and 7 gives 8.
    return pose == 4 ? 1 : pose + 1;
}
