// The writer of the stream to the sound server, against a modelled device in
// place of the server: a device that plays on its own clock (which may run
// apart from the counter), drops what is written for moments it has already
// played, and can go away and come back. Every sound is checked over its whole
// length in what the device played.
#include "platform/clock.h"
#include "platform/realtime_priority.h"
#include "sound/pulse_stream.h"
#include "sound/sound_mixer.h"
#include "sound/sound_timeline.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int Rate = 44100;

// The device: from its first connection it plays frames at its own rate;
// what it played (the first speaker) is kept.
struct Device {
    double Ppm = 0.0;
    std::atomic<int> StallNextWriteMs = 0; // the writer is held up this long in its next write
    std::atomic<bool> Gone = false;
    std::atomic<int> Connections = 0;
    std::mutex Mutex;
    std::int64_t Opened = -1; // counter reading of the first frame played
    std::int64_t WriteIndex = 0;
    std::vector<std::int16_t> Heard; // by device frame; 0 where nothing came in time

    double FramesPerTick() const { return Rate * (1.0 + Ppm * 1e-6) / double(clock_source::TicksPerSecond()); }
    std::int64_t Played(std::int64_t now) const { return std::int64_t(double(now - Opened) * FramesPerTick()); }
};

class ModelledConnection final : public PulseConnection {
public:
    ModelledConnection(Device& device, int speakers, double queueSeconds)
        : device_(device), speakers_(speakers), queueFrames_(std::int64_t(queueSeconds * Rate))
    {
        const std::lock_guard lock(device_.Mutex);
        if (device_.Opened < 0)
            device_.Opened = clock_source::Now();
        device_.WriteIndex = std::max(device_.WriteIndex, device_.Played(clock_source::Now()));
    }

    bool Write(const void* data, std::size_t bytes, std::string& error) override
    {
        if (const int stall = device_.StallNextWriteMs.exchange(0); stall > 0)
            QThread::msleep(std::uint32_t(stall));
        if (device_.Gone) {
            error = "the device went away";
            return false;
        }
        const auto* samples = static_cast<const std::int16_t*>(data);
        const auto frames = std::int64_t(bytes / sizeof(std::int16_t)) / speakers_;
        std::unique_lock lock(device_.Mutex);
        // What comes for frames already played is dropped.
        const std::int64_t played = device_.Played(clock_source::Now());
        std::int64_t from = 0;
        if (device_.WriteIndex < played) {
            ++underruns_;
            from = std::min(frames, played - device_.WriteIndex);
            device_.WriteIndex += from;
        }
        // Room for the rest.
        while (device_.WriteIndex + (frames - from) - device_.Played(clock_source::Now()) > queueFrames_) {
            lock.unlock();
            QThread::usleep(500);
            lock.lock();
        }
        const std::int64_t end = device_.WriteIndex + frames - from;
        if (std::int64_t(device_.Heard.size()) < end)
            device_.Heard.resize(std::size_t(end));
        for (std::int64_t i = from; i < frames; ++i)
            device_.Heard[std::size_t(device_.WriteIndex + i - from)] = samples[i * speakers_];
        device_.WriteIndex = end;
        return true;
    }

    double HeldSeconds() override
    {
        const std::lock_guard lock(device_.Mutex);
        const std::int64_t now = clock_source::Now();
        const std::int64_t held = device_.WriteIndex - device_.Played(now);
        return double(held) / (Rate * (1.0 + device_.Ppm * 1e-6));
    }

    long Underruns() const override { return underruns_; }

private:
    Device& device_;
    int speakers_;
    std::int64_t queueFrames_;
    long underruns_ = 0; // the device ran out of frames (counted as the writer finds out)
};

// A ramp no other sound has: sample k is k / 32768.
SoundClipPtr Ramp(std::int64_t frames)
{
    auto clip = std::make_shared<SoundClip>();
    clip->Speakers = 1;
    for (std::int64_t k = 1; k <= frames; ++k)
        clip->Samples.push_back(float(k) / 32768.0f);
    return clip;
}

// Where the ramp starts in what the device played, and whether it is there
// whole (every sample, in order, none missing); -1 when its start is absent.
std::int64_t WholeRampAt(const std::vector<std::int16_t>& heard, const SoundClip& clip, bool& whole)
{
    whole = false;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] != std::int16_t(std::lround(clip.Samples[0] * 32767.0f)))
            continue;
        whole = i + clip.Samples.size() <= heard.size();
        for (std::size_t k = 0; whole && k < clip.Samples.size(); ++k)
            whole = heard[i + k] == std::int16_t(std::lround(clip.Samples[k] * 32767.0f));
        return std::int64_t(i);
    }
    return -1;
}

struct Output {
    Device Model;
    SoundMixer Mixer{SoundFormat{Rate, 2}};
    StreamClock Clock{Rate, clock_source::TicksPerSecond()};
    int Channel = Mixer.AddChannel();
    std::atomic<int> Failures = 0;
    std::unique_ptr<PulseStream> Stream;

    explicit Output(double ppm = 0.0)
    {
        Model.Ppm = ppm;
        PulseStream::Hooks hooks;
        hooks.ShouldRest = [] { return false; };
        hooks.Failed = [this] { ++Failures; };
        hooks.Resumed = [] {};
        hooks.Connect = [this](const SoundFormat& format, double queue, double,
                               std::string& error) -> std::unique_ptr<PulseConnection> {
            if (Model.Gone) {
                error = "no device";
                return nullptr;
            }
            ++Model.Connections;
            return std::make_unique<ModelledConnection>(Model, format.Speakers, queue);
        };
        Stream = std::make_unique<PulseStream>(Mixer, Clock, 1.0, 0.005, std::move(hooks));
    }
    ~Output() { Stream.reset(); }
    std::vector<std::int16_t> Heard()
    {
        const std::lock_guard lock(Model.Mutex);
        return Model.Heard;
    }
};

realtime::Outcome Granted(bool granted)
{
    realtime::Outcome outcome;
    outcome.How = granted ? realtime::Grant::SchedFifo : realtime::Grant::None;
    outcome.Text = granted ? "granted" : "refused";
    return outcome;
}

} // namespace

class TestStreamWriter : public QObject {
    Q_OBJECT

private slots:
    // The writer asks for real-time priority before it connects: granted, the
    // queue is short; refused, it is twice as long and the output latency
    // (which the screen waits for) grows with it. The trace says which.
    void theQueueFollowsThePriorityGranted_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<double>("queue");
        QTest::newRow("granted") << true << PulseStream::QueueSeconds;
        QTest::newRow("refused") << false << PulseStream::LongQueueSeconds;
    }
    void theQueueFollowsThePriorityGranted()
    {
        QFETCH(bool, granted);
        QFETCH(double, queue);
        realtime::PriorityFake priority;
        priority.Raise = [granted] { return Granted(granted); };
        Output output;
        QVERIFY(!output.Stream->Failed());
        QCOMPARE(output.Stream->Queue(), queue);
        QCOMPARE(output.Stream->PriorityText(), std::string(granted ? "granted" : "refused"));
        QCOMPARE(output.Clock.OutputLatencyTicks(),
                 std::llround((queue + 0.005) * double(clock_source::TicksPerSecond())));
        QThread::msleep(300);
        QCOMPARE(output.Failures.load(), 0);
    }

    // The writer held up (the machine busy) while a sound is due: the device
    // plays silence meanwhile and drops what comes late. A sound due in a
    // short hold starts late, whole, on the first frame the device plays
    // again; one due far longer ago than a sound can be late is dropped, and
    // nothing of it is heard.
    void aSoundDueWhileTheWriterIsLateStartsWhole_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<bool>("heard");
        QTest::newRow("held 100 ms") << 100 << true;
        QTest::newRow("held 250 ms") << 250 << true;
        QTest::newRow("held 1.5 s") << 1500 << false;
    }
    void aSoundDueWhileTheWriterIsLateStartsWhole()
    {
        QFETCH(int, stallMs);
        QFETCH(bool, heard);
        realtime::PriorityFake priority;
        priority.Raise = [] { return Granted(true); };
        Output output;
        QThread::msleep(300);
        const SoundClipPtr ramp = Ramp(Rate / 5);
        // Due halfway through the hold, which begins with the next write.
        const std::int64_t now = clock_source::Now();
        const std::int64_t due = output.Clock.FrameAt(now) + std::int64_t(stallMs) * Rate / 2000;
        output.Model.StallNextWriteMs = stallMs;
        output.Mixer.PlayAt(output.Channel, ramp, due);
        QThread::msleep(std::uint32_t(stallMs + 500));
        bool whole = false;
        const std::int64_t at = WholeRampAt(output.Heard(), *ramp, whole);
        if (!heard) {
            QCOMPARE(at, std::int64_t(-1));
            return;
        }
        QVERIFY2(at >= 0, "the sound was not heard");
        QVERIFY2(whole, "the sound was not heard whole");
        QCOMPARE(output.Failures.load(), 0);
        // The hold left the device without frames: the stream counts it, for
        // the trace.
        QVERIFY(output.Stream->Underruns() >= 1);
    }

    // A device whose clock runs apart from the counter (twice the most a
    // device is expected to, so a few seconds show it): the stream clock
    // follows the device, so the frame it gives for a moment is the one the
    // device plays then. (It keeps the highest reading of up to two seconds,
    // so behind a slow device it lags by up to two seconds' drift.)
    void theStreamClockFollowsADriftingDevice_data()
    {
        QTest::addColumn<double>("ppm");
        QTest::newRow("fast") << 1000.0;
        QTest::newRow("slow") << -1000.0;
    }
    void theStreamClockFollowsADriftingDevice()
    {
        QFETCH(double, ppm);
        realtime::PriorityFake priority;
        priority.Raise = [] { return Granted(true); };
        Output output(ppm);
        QThread::msleep(8000); // 8 ms of drift
        const std::int64_t now = clock_source::Now();
        std::int64_t played = 0;
        {
            const std::lock_guard lock(output.Model.Mutex);
            played = output.Model.Played(now);
        }
        const std::int64_t heard = output.Clock.FrameAt(now) - std::int64_t(output.Stream->Queue() * Rate);
        QVERIFY2(std::abs(heard - played) < Rate * 3 / 1000,
                 qPrintable(QString("%1 ms from the device").arg(double(heard - played) * 1000.0 / Rate)));
    }

    // The device goes away: the writer says so once and stops.
    void aDeviceGoneIsReported()
    {
        realtime::PriorityFake priority;
        priority.Raise = [] { return Granted(true); };
        Output output;
        QThread::msleep(200);
        output.Model.Gone = true;
        QTRY_COMPARE_WITH_TIMEOUT(output.Failures.load(), 1, 1000);
        QVERIFY(output.Stream->Failed());
    }

    // Without a hold every sound starts on its frame (the device's first
    // frame is the mix's first), and nothing is moved late.
    void aSoundOnTimeKeepsItsFrame()
    {
        realtime::PriorityFake priority;
        priority.Raise = [] { return Granted(true); };
        Output output;
        QThread::msleep(300);
        const SoundClipPtr ramp = Ramp(Rate / 5);
        const std::int64_t due = output.Clock.FrameAt(clock_source::Now()) + Rate / 10;
        output.Mixer.PlayAt(output.Channel, ramp, due);
        QThread::msleep(500);
        bool whole = false;
        QCOMPARE(WholeRampAt(output.Heard(), *ramp, whole), due);
        QVERIFY(whole);
    }
};

QTEST_GUILESS_MAIN(TestStreamWriter)
#include "test_stream_writer.moc"
