// The main window's track area: the paint handler, copying the track picture
// to the screen, and the runner's drawing operations on the picture.

#include "shell/main_window.h"

#include "track/drawing.h"
#include "track/frame_timing.h"
#include "track/runner.h"
#include "widgets/paint_box.h"

void TForm1::PaintBox1Paint()
{
    if (RepaintRequested) {
        CopyTrackToScreen();
        RepaintRequested = false;
    }
}

void TForm1::CopyTrackToScreen()
{
    if (!TrackPicture.isNull())
        PaintBox1->CopyFrom(TrackPicture);
}

void TForm1::DrawTrackEnds()
{
    CanvasPainter canvas(TrackPicture, TrackCanvas);
    if (!canvas.isActive())
        return;
    SetPen(canvas, Qt::black, RunnerPenWidth);
    DrawTrackEndLines(canvas, Run.TrackLength);
}

// Moves the runner to where the elapsed part of the lap puts it, draws pose
// in black and redraws the end lines it may have crossed. A lap time that
// gives no position leaves the runner where it is.
void TForm1::DrawRunner(int pose)
{
    const std::optional<int> p = LapPosition(Run.LapElapsed, StageLapTime(Schedule, Run.Stage), Run.TrackLength);
    if (p)
        Run.RunnerX = RunnerXFor(*p, Run.RunnerDirection, PaintBox1->width());
    CanvasPainter canvas(TrackPicture, TrackCanvas);
    if (!canvas.isActive())
        return;
    DrawRunnerFigure(canvas, pose, Run.RunnerX, Run.RunnerY, Run.RunnerDirection, Qt::black);
    SetPenWidth(canvas, RunnerPenWidth);
    DrawTrackEndLines(canvas, Run.TrackLength);
}

// Draws pose in white where the runner is now; the pen stays white, width 8.
void TForm1::RuboutRunner(int pose)
{
    CanvasPainter canvas(TrackPicture, TrackCanvas);
    if (canvas.isActive())
        DrawRunnerFigure(canvas, pose, Run.RunnerX, Run.RunnerY, Run.RunnerDirection, Qt::white);
}

void TForm1::RuboutLastRunner()
{
    const int pose = PreviousPose(Run.RunnerPose);
    if (pose != 0)
        RuboutRunner(pose);
}
