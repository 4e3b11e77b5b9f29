// The runner figure and its place on the track, and the frame pacing rules.

#include "track/drawing.h"
#include "track/frame_timing.h"
#include "track/recording_canvas.h"
#include "track/runner.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

// Lets QTest data columns and QFETCH hold std::optional<int>.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

QImage WhiteImage()
{
    QImage image(1300, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

class TestRunner : public QObject {
    Q_OBJECT
private slots:
    void lapPosition_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("lapTime");
        QTest::addColumn<int>("trackLength");
        QTest::addColumn<std::optional<int>>("position");
        // The position is elapsed / lapTime × trackLength, rounded half to even: 4.5 / 9 × 1064 =
        // 532.
        QTest::newRow("half of a 9 s lap") << 4.5 << 9.0 << 1064 << std::optional<int>(532);
        QTest::newRow("start of the lap") << 0.0 << 9.0 << 1064 << std::optional<int>(0);
        QTest::newRow("2.5 goes to the even 2") << 1.0 << 4.0 << 10 << std::optional<int>(2);
        QTest::newRow("7.5 goes to the even 8") << 3.0 << 4.0 << 10 << std::optional<int>(8);
        // Not clamped: 9.2 / 9 × 1064 = 1087.6 gives 1088, past the 1064 track.
        QTest::newRow("a late beep passes the end line") << 9.2 << 9.0 << 1064 << std::optional<int>(1088);
        // A zero, NaN or infinite operand or quotient gives no position.
        QTest::newRow("zero lap time") << 1.0 << 0.0 << 1064 << std::optional<int>();
        QTest::newRow("zero over zero") << 0.0 << 0.0 << 1064 << std::optional<int>();
        QTest::newRow("lap time not a number") << 1.0 << NaN << 1064 << std::optional<int>();
        QTest::newRow("elapsed not a number") << NaN << 9.0 << 1064 << std::optional<int>();
        QTest::newRow("infinite elapsed") << Inf << 9.0 << 1064 << std::optional<int>();
        // 4 / 1e-30 × 1064 is far beyond the int range, so there is no position here either.
        QTest::newRow("tiny lap time") << 4.0 << 1e-30 << 1064 << std::optional<int>();
    }
    void lapPosition()
    {
        QFETCH(double, elapsed);
        QFETCH(double, lapTime);
        QFETCH(int, trackLength);
        QFETCH(std::optional<int>, position);
        QCOMPARE(LapPosition(elapsed, lapTime, trackLength), position);
    }

    void runnerXFromEitherEnd()
    {
        // Track 1064 in a 1272-pixel paint box: both ends meet at 632.
        QCOMPARE(RunnerXFor(532, 1, 1272), 632);
        QCOMPARE(RunnerXFor(532, -1, 1272), 632);
        // Running left, a lap starts at the right end line, 100 + 1064.
        QCOMPARE(RunnerXFor(0, -1, 1272), 1164);
        // Running right, position p is at 100 + p, so a lap starts on the left end line.
        QCOMPARE(RunnerXFor(0, 1, 1272), 100);
    }

    void poseOneFacingLeft()
    {
        // The arguments are pose, hip x, hip y and direction; -1 faces left.
        const std::vector<RunnerSegment> segments = RunnerSegments(1, 632, 300, -1);
        QCOMPARE(segments.size(), std::size_t(13));
        // Leg A ends 24 left of and 30 below the hip at (632, 300).
        QCOMPARE(segments[2].Line.p2(), QPoint(608, 330));         // end of leg A
        QCOMPARE(segments.back().Line, QLine(628, 258, 626, 248)); // the head
        // The head is the last segment and the only one 8 wide; every other segment is 2.
        QCOMPARE(segments.back().Width, 8);
        for (std::size_t i = 0; i + 1 < segments.size(); ++i)
            QCOMPARE(segments[i].Width, 2);
        // Facing right the figure is mirrored about the hip.
        QCOMPARE(RunnerSegments(1, 632, 300, 1)[2].Line.p2(), QPoint(656, 330));

        QImage image = WhiteImage();
        QPainter canvas(&image);
        DrawRunnerFigure(canvas, 1, 632, 300, -1, Qt::black);
        canvas.end();
        // A pixel next to the end of leg A must be black.
        QVERIFY(IsBlack(image, 609, 329)); // on leg A, next to its end
        QVERIFY(IsBlack(image, 626, 250)); // in the head
        // This is where the mirrored leg would end; white there shows the figure faces left only.
        QVERIFY(!IsBlack(image, 655, 329));
    }

    void figureIsDrawnWithThePensInOrder()
    {
        RecordingCanvas device;
        QPainter canvas(&device);
        DrawRunnerFigure(canvas, 3, 200, 300, 1, Qt::white);
        // The painter keeps the head's pen, white and 8 wide; nothing restores the earlier pen.
        QCOMPARE(canvas.pen().color(), QColor(Qt::white));
        QCOMPARE(canvas.pen().width(), 8);
        canvas.end();
        const std::vector<RecordedLine>& lines = device.Lines();
        QCOMPARE(lines.size(), std::size_t(13));
        // Leg A of pose 3 first, from the hip.
        QCOMPARE(lines[0].Line, QLine(200, 300, 210, 322));
        // Arm B starts at the shoulder.
        QCOMPARE(lines[9].Line, QLine(202, 272, 202, 290));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].Colour, QColor(Qt::white));
            // The head comes last, so only the last recorded line is 8 wide.
            QCOMPARE(lines[i].Width, i + 1 < lines.size() ? 2 : 8);
        }
    }

    // Drawing a pose in white over the same pose in black leaves nothing.
    void erasingAPoseLeavesNoTrace()
    {
        // Each pose and direction starts on a fresh image, and a failure names both.
        for (int pose = 1; pose <= 4; ++pose) {
            for (int direction : {1, -1}) {
                QImage image = WhiteImage();
                QPainter canvas(&image);
                DrawRunnerFigure(canvas, pose, 640, 300, direction, Qt::black);
                QVERIFY(!AllWhite(image));
                DrawRunnerFigure(canvas, pose, 640, 300, direction, Qt::white);
                canvas.end();
                QVERIFY2(AllWhite(image), qPrintable(QString("pose %1 direction %2").arg(pose).arg(direction)));
            }
        }
    }

    void poseCycle()
    {
        // Poses cycle 1 to 4 and back to 1 in either direction.
        QCOMPARE((QList<int>{PreviousPose(1), PreviousPose(2), PreviousPose(3), PreviousPose(4)}),
                 (QList<int>{4, 1, 2, 3}));
        QCOMPARE((QList<int>{NextPose(1), NextPose(2), NextPose(3), NextPose(4)}), (QList<int>{2, 3, 4, 1}));
    }

    void frameDue_data()
    {
        QTest::addColumn<double>("sinceFrame");
        QTest::addColumn<double>("lapTime");
        QTest::addColumn<bool>("due");
        // A frame is due once a thirtieth of the lap has passed: 9 / 30 = 0.3 s and 6 / 30 = 0.2
        // s.
        QTest::newRow("9 s lap, 0.301 s") << 0.301 << 9.0 << true;
        QTest::newRow("9 s lap, 0.299 s") << 0.299 << 9.0 << false;
        QTest::newRow("6 s lap, 0.201 s") << 0.201 << 6.0 << true;
        QTest::newRow("6 s lap, 0.199 s") << 0.199 << 6.0 << false;
        // A lap time that is not positive and finite never makes a frame due.
        QTest::newRow("zero lap time") << 5.0 << 0.0 << false;
        QTest::newRow("negative lap time") << 5.0 << -9.0 << false;
        QTest::newRow("lap time not a number") << 5.0 << NaN << false;
        QTest::newRow("infinite lap time") << 5.0 << Inf << false;
        // NaN is the elapsed time CounterSeconds gives when the frequency is zero, as checked
        // below.
        QTest::newRow("no counter frequency") << NaN << 9.0 << false;
    }
    void frameDue()
    {
        QFETCH(double, sinceFrame);
        QFETCH(double, lapTime);
        QFETCH(bool, due);
        QCOMPARE(FrameDue(sinceFrame, lapTime), due);
    }

    void nextPassDelay()
    {
        // With no time passed, and likewise for a zero lap time or NaN elapsed, the wait is
        // FramePassMaxWait.
        QCOMPARE(NextPassDelay(0.0, 9.0), FramePassMaxWait);
        // 0.3 - 0.2955 leaves 4.5 ms until the frame, given as 5.
        QCOMPARE(NextPassDelay(0.2955, 9.0), 5);
        // Once a frame is already due, the next pass comes after 1 ms.
        QCOMPARE(NextPassDelay(0.31, 9.0), 1);
        QCOMPARE(NextPassDelay(0.0, 0.0), FramePassMaxWait);
        QCOMPARE(NextPassDelay(NaN, 9.0), FramePassMaxWait);
        // 300 ticks at 1000 per second is 0.3 s; a zero frequency gives NaN.
        QCOMPARE(CounterSeconds(0, 300, 1000), 0.3);
        QVERIFY(std::isnan(CounterSeconds(0, 300, 0)));
    }

    void restEnd_data()
    {
        QTest::addColumn<float>("totalLaps");
        QTest::addColumn<bool>("right");
        // The rest is at the right end after an odd lap count, counted after rounding half to
        // even: 2.5 goes to 2 and 3.5 to 4, both even, so left.
        QTest::newRow("0 laps") << 0.0f << false;
        QTest::newRow("3 laps") << 3.0f << true;
        QTest::newRow("4 laps") << 4.0f << false;
        QTest::newRow("2.5 goes to 2") << 2.5f << false;
        QTest::newRow("3.5 goes to 4") << 3.5f << false;
    }
    void restEnd()
    {
        QFETCH(float, totalLaps);
        QFETCH(bool, right);
        QCOMPARE(RestAtRightEnd(totalLaps), right);
    }

    void stageLapTimeOutsideTheSchedule()
    {
        StageSchedule schedule;
        // Stage 21 is answered from the schedule.
        schedule.LapTime[21] = 4.0f;
        QCOMPARE(StageLapTime(schedule, 21), 4.0);
        // Stages 22 and -1 lie outside the schedule and give NaN.
        QVERIFY(std::isnan(StageLapTime(schedule, 22)));
        QVERIFY(std::isnan(StageLapTime(schedule, -1)));
    }
};

QTEST_MAIN(TestRunner)
#include "test_runner.moc"
