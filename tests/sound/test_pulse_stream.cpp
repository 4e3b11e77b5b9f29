// The stream to a real sound server: a PulseAudio server of the test's own
// with a null sink (with_sound_server.sh). The mix is to keep to the counter
// whatever the server does with the frames: a sink that holds the stream's
// writes (suspended, or idle and queued far ahead) leaves the frames it held
// late, and the mix then skips them, so every later sound keeps its moment.
#include "platform/clock.h"
#include "sound/pulse_stream.h"
#include "sound/sound_mixer.h"
#include "sound/sound_timeline.h"

#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

constexpr int Rate = 44100;

double Seconds(std::int64_t ticks)
{
    return double(ticks) / double(clock_source::TicksPerSecond());
}

// A stream that never rests, as during a run, or one that rests whenever
// nothing sounds, as between runs.
struct Output {
    SoundMixer Mixer{SoundFormat{Rate, 2}};
    StreamClock Clock{Rate, clock_source::TicksPerSecond()};
    std::atomic<bool> Failed = false;
    std::unique_ptr<PulseStream> Stream;

    explicit Output(bool rests = false)
    {
        PulseStream::Hooks hooks;
        hooks.ShouldRest = [rests] { return rests; };
        hooks.Failed = [this] { Failed = true; };
        hooks.Resumed = [] {};
        hooks.Connect = LibPulseConnector();
        Stream = std::make_unique<PulseStream>(Mixer, Clock, 1.0, 0.005, std::move(hooks));
    }
    // How far the mix stands ahead of the counter, in seconds: steady while
    // every frame keeps its moment.
    double Lead() const { return double(Mixer.Position()) / Rate - Seconds(clock_source::Now()); }
};

// The streams the server plays.
int Streams()
{
    QProcess pactl;
    pactl.start("pactl", {"list", "short", "sink-inputs"});
    pactl.waitForFinished(5000);
    return int(pactl.readAllStandardOutput().count('\n'));
}

bool Suspend(bool on)
{
    return QProcess::execute("pactl", {"suspend-sink", qEnvironmentVariable("KV_TEST_SINK"), on ? "1" : "0"}) == 0;
}

} // namespace

class TestPulseStream : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("KV_TEST_SINK"))
            QSKIP("no sound server of the test's own (run through with_sound_server.sh)");
    }

    // A null sink with no stream queues far ahead (up to two seconds), and
    // the first write of a stream just opened waits until that has played.
    // Whether the server holds it or not, the mix stands where it would if
    // the server had played at once: a whole queue ahead of the counter.
    void aStreamJustOpenedKeepsToTheCounter()
    {
        const double opened = -Seconds(clock_source::Now());
        Output output;
        QVERIFY(!output.Stream->Failed());
        QThread::msleep(3000);
        QVERIFY(!output.Failed);
        const double ahead = output.Lead() - opened;
        // A queue ahead, less however long the connection took.
        QVERIFY2(std::abs(ahead) < 0.15, qPrintable(QString("the mix is %1 s ahead").arg(ahead)));
    }

    // Idle, the stream rests: the connection goes, so the server has
    // nothing to mix either. Woken, it connects again, and the stream clock
    // knows where the output stands as soon as the server has taken the
    // first queue: a sound placed then is a queue and a little ahead.
    void aStreamAtRestLeavesTheServerUntilWoken()
    {
        Output output(true);
        QTRY_VERIFY_WITH_TIMEOUT(output.Stream->Suspended(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(Streams(), 0, 2000);
        QThread::msleep(1500); // past the second in which it looks for a sound it missed
        output.Clock.Forget();
        const std::int64_t pulls = output.Clock.Pulls();
        output.Stream->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(output.Clock.Pulls() > pulls, 3000);
        QCOMPARE(Streams(), 1);
        // A server that held the first write (the idle sink had queued ahead)
        // shows as a gap a few blocks later, and the mix catches up: on a busy
        // machine the first reading may come before that.
        const auto ahead = [&] {
            return double(output.Clock.FrameAt(clock_source::Now()) - output.Mixer.Position()) / Rate;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(ahead()) < 0.05,
                                  qPrintable(QString("the output stands %1 s from the mix").arg(ahead())), 2000);
        QVERIFY(!output.Failed);
    }

    // The sink suspended mid-run holds the stream inside its write; when it
    // goes on, the frames held would sound late by the suspension. The mix
    // skips them within a few blocks and stands where it stood.
    void aSinkSuspensionCostsTheMixNoPlace_data()
    {
        QTest::addColumn<int>("suspendedMs");
        QTest::newRow("half a second") << 500;
        QTest::newRow("two seconds") << 2000;
    }
    void aSinkSuspensionCostsTheMixNoPlace()
    {
        QFETCH(int, suspendedMs);
        Output output;
        QThread::msleep(2500); // past whatever the server held of the first write
        const double before = output.Lead();
        QVERIFY(Suspend(true));
        QThread::msleep(std::uint32_t(suspendedMs));
        QVERIFY(Suspend(false));
        QThread::msleep(500);
        QVERIFY(!output.Failed);
        const double moved = output.Lead() - before;
        QVERIFY2(std::abs(moved) < 0.05, qPrintable(QString("the mix moved %1 s against the counter").arg(moved)));
    }
};

QTEST_GUILESS_MAIN(TestPulseStream)
#include "test_pulse_stream.moc"
