// The mixer and the decoder, without any sound device: what is rendered
// into a buffer, and which files are refused when they are read.

#include "platform/errors.h"
#include "sound/sound_decoder.h"
#include "sound/sound_mixer.h"
#include "sound/sound_timeline.h"
#include "support/file_bytes.h"
#include "support/wave_bytes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using testsupport::PcmWave;
using testsupport::ShippedSound;

namespace {

SoundClipPtr Constant(float level, int frames, int speakers = 1)
{
    auto clip = std::make_shared<SoundClip>();
    clip->Speakers = speakers;
    clip->Samples.assign(std::size_t(frames * speakers), level);
    return clip;
}

// Renders frames in blocks of the given size (the output asks for odd sizes).
std::vector<float> RenderBlocks(SoundMixer& mixer, std::int64_t frames, std::int64_t block)
{
    const int speakers = mixer.Format().Speakers;
    std::vector<float> out(std::size_t(frames * speakers));
    for (std::int64_t at = 0; at < frames; at += block)
        mixer.Render(out.data() + at * speakers, std::min(block, frames - at));
    return out;
}

// Indices of the first and one past the last sample that is not silent.
std::pair<std::int64_t, std::int64_t> Sounding(const std::vector<float>& samples)
{
    const auto loud = [](float v) { return std::fabs(v) > 1e-6f; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return {-1, -1};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return {first - samples.begin(), samples.rend() - last};
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

} // namespace

class TestSoundMixer : public QObject {
    Q_OBJECT
private slots:
    // A sound handed in for a frame starts on that frame, whatever the size
    // of the blocks the output asks for.
    void startsAtItsExactFrame_data()
    {
        QTest::addColumn<int>("block");
        QTest::newRow("one frame at a time") << 1;
        QTest::newRow("odd blocks") << 97;
        QTest::newRow("large blocks") << 4096;
    }
    void startsAtItsExactFrame()
    {
        QFETCH(int, block);
        SoundMixer mixer({8000, 1});
        const int beeps = mixer.AddChannel();
        mixer.PlayAt(beeps, Constant(0.5f, 10), 1234);
        mixer.PlayAt(beeps, Constant(0.25f, 10), 3001);
        const std::vector<float> out = RenderBlocks(mixer, 5000, block);
        QCOMPARE(out[1233], 0.0f);
        QCOMPARE(out[1234], 0.5f);
        QCOMPARE(out[1243], 0.5f);
        QCOMPARE(out[1244], 0.0f);
        QCOMPARE(out[3000], 0.0f);
        QCOMPARE(out[3001], 0.25f);
        QCOMPARE(Sounding(out).second, 3011);
    }

    // A moment already rendered starts with the next frame, not never.
    void aLateSoundStartsAtOnce()
    {
        SoundMixer mixer({8000, 1});
        const int beeps = mixer.AddChannel();
        RenderBlocks(mixer, 100, 100);
        mixer.PlayAt(beeps, Constant(0.5f, 10), 40);
        const std::vector<float> out = RenderBlocks(mixer, 100, 100);
        QCOMPARE(Sounding(out), std::make_pair(std::int64_t(0), std::int64_t(10)));
    }

    // A sound placed for a frame more than LateStartSeconds past is not
    // played at all (a stall's beep sounding long after its moment would be
    // heard as a beep of its own); one just inside starts at once.
    void aSoundFarTooLateIsDropped_data()
    {
        QTest::addColumn<int>("lateFrames");
        QTest::addColumn<bool>("played");
        const int limit = int(SoundMixer::LateStartSeconds * 8000);
        QTest::newRow("just inside") << limit << true;
        QTest::newRow("just past") << limit + 1 << false;
    }
    void aSoundFarTooLateIsDropped()
    {
        QFETCH(int, lateFrames);
        QFETCH(bool, played);
        SoundMixer mixer({8000, 1});
        const int beeps = mixer.AddChannel();
        RenderBlocks(mixer, 8000, 100);
        mixer.PlayAt(beeps, Constant(0.5f, 10), 8000 - lateFrames);
        const std::vector<float> out = RenderBlocks(mixer, 100, 100);
        QCOMPARE(Sounding(out).first, played ? std::int64_t(0) : std::int64_t(-1));
    }

    // The output will not play the frames before a given one (the stream
    // was late): a sound due there starts on it, whole; one due too long
    // before is dropped; one due after it keeps its frame.
    void soundsDueInWhatTheOutputDroppedStartWhole()
    {
        SoundMixer mixer({8000, 1});
        const int early = mixer.AddChannel();
        const int inside = mixer.AddChannel();
        const int after = mixer.AddChannel();
        const std::int64_t limit = std::llround(SoundMixer::LateStartSeconds * 8000);
        mixer.PlayAt(early, Constant(0.1f, 10), 100);
        mixer.PlayAt(inside, Constant(0.2f, 10), limit + 50);
        mixer.PlayAt(after, Constant(0.3f, 10), limit + 300);
        mixer.StartLate(limit + 200);
        RenderBlocks(mixer, limit + 200, 97); // dropped by the output
        const std::vector<float> out = RenderBlocks(mixer, 200, 7);
        std::vector<float> expected(200, 0.0f);
        std::fill_n(expected.begin(), 10, 0.2f);
        std::fill_n(expected.begin() + 100, 10, 0.3f);
        QCOMPARE(out, expected);
    }

    // Each channel plays one sound: a new one cuts off the old one, now or
    // at its frame; the other channel plays on, mixed in.
    void aNewSoundCutsOffTheOldOneOnItsChannel()
    {
        SoundMixer mixer({8000, 2});
        const int beeps = mixer.AddChannel();
        const int voice = mixer.AddChannel();
        mixer.PlayNow(beeps, Constant(0.3f, 1000, 2));
        mixer.PlayNow(voice, Constant(0.1f, 1000, 2));
        RenderBlocks(mixer, 50, 50);
        mixer.PlayNow(beeps, Constant(0.2f, 100, 2));
        mixer.PlayAt(beeps, Constant(0.4f, 100, 2), 120);
        const std::vector<float> out = RenderBlocks(mixer, 300, 64);
        const auto fade = std::int64_t(SoundMixer::FadeSeconds * 8000);
        QVERIFY(out[0] > 0.3f); // 0.2 + 0.1, and the first sound fading out
        QCOMPARE(out[2 * (fade + 1)], 0.3f);
        QCOMPARE(out[2 * (fade + 1) + 1], 0.3f);
        QCOMPARE(out[2 * 69], 0.3f); // frame 119: still the second sound
        QVERIFY(out[2 * 70] > 0.5f); // frame 120: the third, plus the voice
        QCOMPARE(out[2 * (70 + fade + 1)], 0.5f);
        QVERIFY(std::fabs(out[2 * 170] - 0.1f) < 1e-6f); // the beeps are done
    }

    // A sound cut off, by the next on its channel or by a stop, falls to
    // silence over the fade in even steps, never from full level at once.
    void aCutSoundFadesOut_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("cut by the next sound") << false;
        QTest::newRow("stopped") << true;
    }
    void aCutSoundFadesOut()
    {
        QFETCH(bool, stop);
        SoundMixer mixer({44100, 1});
        const int beeps = mixer.AddChannel();
        mixer.PlayAt(beeps, Constant(0.8f, 44100), 100);
        RenderBlocks(mixer, 300, 300);
        if (stop)
            mixer.Stop(beeps);
        else
            mixer.PlayNow(beeps, Constant(0.0f, 44100));
        const std::vector<float> out = RenderBlocks(mixer, 1000, 37);
        const auto fade = std::int64_t(SoundMixer::FadeSeconds * 44100);
        QVERIFY(fade >= 100);
        QVERIFY(out[0] > 0.79f);
        for (std::int64_t i = 1; i < fade; ++i) {
            const float step = out[std::size_t(i - 1)] - out[std::size_t(i)];
            QVERIFY2(step > 0.0f && step < 0.8f / float(fade) * 1.01f, qPrintable(QString::number(i)));
        }
        QCOMPARE(Sounding(out).second, fade);
    }

    // The signal to run placed on the frame of a stage beep that was placed
    // there first replaces it: the stage beep never sounds, not even a
    // sample, and the signal sounds whole. Placing the same sound for the
    // same frame again, while it waits or once it started, changes nothing.
    void theLastSoundPlacedOnAFrameSoundsWhole()
    {
        SoundMixer mixer({8000, 1});
        const int beeps = mixer.AddChannel();
        const SoundClipPtr stage = Constant(0.25f, 400);
        const SoundClipPtr signal = Constant(0.5f, 100);
        mixer.PlayAt(beeps, stage, 1000);
        mixer.PlayAt(beeps, signal, 1000);
        mixer.PlayAt(beeps, stage, 1000); // placed again: still the signal's frame
        std::vector<float> out = RenderBlocks(mixer, 1050, 64);
        mixer.PlayAt(beeps, signal, 1000); // it started already
        const std::vector<float> rest = RenderBlocks(mixer, 500, 64);
        out.insert(out.end(), rest.begin(), rest.end());
        QCOMPARE(Sounding(out), std::make_pair(std::int64_t(1000), std::int64_t(1100)));
        QVERIFY(std::all_of(out.begin() + 1000, out.begin() + 1100, [](float v) { return v == 0.5f; }));
    }

    // What was handed in and withdrawn, or stopped, never starts; what
    // already plays is not withdrawn.
    void withdrawnSoundsNeverStart()
    {
        SoundMixer mixer({8000, 1});
        const int beeps = mixer.AddChannel();
        mixer.PlayNow(beeps, Constant(0.5f, 200));
        mixer.PlayAt(beeps, Constant(0.25f, 10), 500);
        RenderBlocks(mixer, 100, 100);
        mixer.Withdraw(beeps);
        std::vector<float> out = RenderBlocks(mixer, 1000, 100);
        QCOMPARE(Sounding(out), std::make_pair(std::int64_t(0), std::int64_t(100)));
        QVERIFY(!mixer.Busy(beeps));

        mixer.PlayNow(beeps, Constant(0.5f, 200));
        mixer.PlayAt(beeps, Constant(0.25f, 10), mixer.Position() + 300);
        mixer.Stop(beeps);
        out = RenderBlocks(mixer, 1000, 100);
        QVERIFY(Sounding(out).second <= std::int64_t(SoundMixer::FadeSeconds * 8000)); // only the fade
        QVERIFY(!mixer.Busy(beeps));
    }

    // A channel's volume scales its sounds alone, also as they fade when cut
    // off; the other channels keep their level.
    void aChannelsVolumeScalesItsSoundsAlone()
    {
        SoundMixer mixer({8000, 1});
        const int beeps = mixer.AddChannel();
        const int voice = mixer.AddChannel();
        mixer.SetVolume(voice, 0.5f);
        mixer.PlayNow(voice, Constant(0.4f, 100));
        std::vector<float> out = RenderBlocks(mixer, 50, 50);
        QCOMPARE(out.front(), 0.2f);
        mixer.PlayNow(beeps, Constant(0.4f, 100));
        out = RenderBlocks(mixer, 10, 10);
        QCOMPARE(out.front(), 0.6f);
        mixer.Stop(voice);
        mixer.Stop(beeps);
        out = RenderBlocks(mixer, 1, 1);
        QVERIFY(out.front() > 0.0f && out.front() < 0.6f);
        // Out of range is taken to the nearest end.
        RenderBlocks(mixer, 100, 100);
        mixer.SetVolume(voice, 3.0f);
        mixer.PlayNow(voice, Constant(0.4f, 100));
        QCOMPARE(RenderBlocks(mixer, 1, 1).front(), 0.4f);
    }

    // The shipped sounds peak near full scale. One alone passes unchanged;
    // the beep and a voice cue together are held below full scale.
    void mixedPeaksStayBelowFullScale()
    {
        const SoundFormat format{48000, 2};
        const SoundClipPtr beep = sound_decoder::DecodeBytes(ShippedSound("Beep.wav"), "Beep.wav", format);
        const SoundClipPtr rest =
            sound_decoder::DecodeBytes(ShippedSound("EnterRestTavrin2.wav"), "EnterRestTavrin2.wav", format);
        QVERIFY(Peak(beep->Samples) > 0.85f);

        SoundMixer alone(format);
        alone.PlayNow(alone.AddChannel(), beep);
        const std::vector<float> single = RenderBlocks(alone, beep->Frames(), 512);
        QCOMPARE(single, beep->Samples);

        SoundMixer both(format);
        both.PlayNow(both.AddChannel(), beep);
        both.PlayNow(both.AddChannel(), rest);
        const std::vector<float> mixed = RenderBlocks(both, rest->Frames(), 512);
        QVERIFY2(Peak(mixed) <= SoundMixer::Ceiling + 1e-6f, qPrintable(QString::number(Peak(mixed))));
        QVERIFY(Peak(mixed) > 0.9f); // held, not turned down
    }

    // The fallback tone: 1000 Hz for 200 ms at any rate.
    void theFallbackToneLasts200ms_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("44.1 kHz") << 44100;
        QTest::newRow("48 kHz") << 48000;
    }
    void theFallbackToneLasts200ms()
    {
        QFETCH(int, rate);
        SoundMixer mixer({rate, 2});
        const SoundClipPtr tone = sound_decoder::Tone(mixer.Format(), 1000.0, 0.2, 0.6f);
        QCOMPARE(tone->Frames(), std::int64_t(rate / 5));
        mixer.PlayNow(mixer.AddChannel(), tone);
        const std::vector<float> out = RenderBlocks(mixer, rate, 480);
        const auto [first, end] = Sounding(out);
        QVERIFY(first <= 2);
        QVERIFY(std::abs(end / 2 - rate / 5) <= 1);
        // 200 full cycles: one rising zero crossing per millisecond.
        int rising = 0;
        for (std::size_t i = 2; i < out.size(); i += 2)
            rising += out[i - 2] < 0.0f && out[i] >= 0.0f;
        QVERIFY(std::abs(rising - 200) <= 1);
    }

    // Counter readings become frames from the anchor, at the output's rate.
    void theTimelineMapsCounterToFrames()
    {
        const SoundTimeline timeline{5'000'000, 1000, 1'000'000, 48000};
        QCOMPARE(timeline.FrameAt(5'000'000), std::int64_t(1000));
        QCOMPARE(timeline.FrameAt(5'500'000), std::int64_t(1000 + 24000));
        QCOMPARE(timeline.FrameAt(5'000'021), std::int64_t(1001)); // 1.008 frames
        QCOMPARE(timeline.FrameAt(4'000'000), std::int64_t(1000 - 48000));
        QVERIFY(!SoundTimeline{}.Anchored());
    }

    // Waking a stream waits on its clock: until the first note after a
    // Forget comes from the stream's thread, or the wait runs out.
    void aWokenStreamIsAwaitedOnItsFirstNote()
    {
        StreamClock clock(8000, 1000000);
        clock.NoteFirst(0, 0);
        QVERIFY(clock.WaitForNote(0.0));
        clock.Forget();
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!clock.WaitForNote(0.05));
        QVERIFY(waited.elapsed() >= 45);
        std::thread stream([&clock] {
            QThread::msleep(20);
            clock.Note(80, 10000);
        });
        waited.restart();
        QVERIFY(clock.WaitForNote(5.0));
        QVERIFY(waited.elapsed() < 4000);
        stream.join();
    }

    // The output's place against the counter: ahead of everything rendered,
    // steady although the pulls come in bursts, and the buffer filled at once
    // when the stream opened is forgotten within two seconds.
    void theStreamClockFollowsTheOutput()
    {
        constexpr std::int64_t ms = 1000; // counter in microseconds
        StreamClock clock(48000, 1'000'000);
        QCOMPARE(clock.FrameAt(0), std::int64_t(-1));
        clock.Note(48000, 0); // a second's worth at once, then a pause
        std::int64_t rendered = 48000;
        std::int64_t last = 0;
        // From 500 ms on, every 100 ms the sink takes what was played since
        // (4800 frames), in five pulls a little apart.
        for (std::int64_t t = 500 * ms; t <= 6000 * ms; t += 100 * ms) {
            for (int pull = 0; pull < 5; ++pull) {
                rendered += 960;
                clock.Note(rendered, t + pull * 50);
                QVERIFY(clock.FrameAt(t + pull * 50) >= rendered);
            }
            last = t;
        }
        // Played at 48 frames a millisecond from 500 ms on, 48000 ahead of it
        // (to within the 10 frames a burst of pulls takes).
        const std::int64_t top = 48000 + (last - 500 * ms) * 48 / ms + 4800;
        QVERIFY2(std::abs(clock.FrameAt(last) - top) <= 10, qPrintable(QString::number(clock.FrameAt(last) - top)));
        QCOMPARE(clock.FrameAt(last + 1000 * ms) - clock.FrameAt(last), std::int64_t(48000));
    }

    // A device that stops pulling for a while (a suspended sink, a stalled
    // machine) and then goes on: every beep placed on the timeline of the
    // period, before the stall and after it, is heard on its exact frame
    // (its moment plus the one constant latency); a beep whose moment fell
    // in the stall is dropped, not played late; the clock's mapping is the
    // same after the stall as before it.
    void aStallLosesNoPlace_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<int>("pullMs");
        QTest::newRow("2 s suspension, 10 ms pulls") << 2000 << 10;
        QTest::newRow("253 ms stall, 10 ms pulls") << 253 << 10;
        QTest::newRow("3.1 s suspension, 25 ms pulls") << 3100 << 25;
        QTest::newRow("no stall") << 0 << 10;
    }
    void aStallLosesNoPlace()
    {
        QFETCH(int, stallMs);
        QFETCH(int, pullMs);
        constexpr int Rate = 48000;
        constexpr std::int64_t PerMs = 1000;       // counter in microseconds
        constexpr std::int64_t Buffer = Rate / 25; // the device holds 40 ms
        const std::int64_t pull = Rate / 1000 * pullMs;
        SoundMixer mixer({Rate, 1});
        StreamClock clock(Rate, 1'000'000);
        clock.SetOutputLatency(double(Buffer) / Rate);
        const int beeps = mixer.AddChannel();
        const SoundClipPtr beep = Constant(0.5f, 480);

        // What the device plays, by its own time in frames (silence while
        // stalled), and what it holds.
        std::vector<float> heard;
        std::vector<float> held;
        const auto pullNow = [&](std::int64_t ticks) {
            const std::int64_t n = Buffer - std::int64_t(held.size());
            mixer.Skip(clock.LostFrames(mixer.Position(), n, ticks));
            std::vector<float> block(static_cast<std::size_t>(n));
            mixer.Render(block.data(), n);
            clock.Note(mixer.Position(), ticks);
            held.insert(held.end(), block.begin(), block.end());
        };
        const auto play = [&](std::int64_t frames) {
            heard.insert(heard.end(), held.begin(), held.begin() + frames);
            held.erase(held.begin(), held.begin() + frames);
        };

        // Beeps every 500 ms from 1 s to 9 s, placed 250 ms ahead on the
        // timeline anchored at 1 s; the stall begins at 3.2 s.
        const std::int64_t stallStart = 3200 * PerMs;
        const std::int64_t stallEnd = stallStart + stallMs * PerMs;
        SoundTimeline timeline;
        std::vector<std::int64_t> placed;
        std::int64_t t = 0;
        pullNow(t);
        for (; t < 9500 * PerMs;) {
            const bool stalled = t >= stallStart && t < stallEnd;
            t += pullMs * PerMs;
            if (stalled) {
                heard.insert(heard.end(), std::size_t(pull), 0.0f);
            } else {
                play(pull);
                pullNow(t);
            }
            // The program goes on handing beeps ahead while the output stalls.
            if (!timeline.Anchored() && t >= 1000 * PerMs - 300 * PerMs)
                timeline = SoundTimeline{1000 * PerMs, clock.FrameAt(1000 * PerMs), 1'000'000, Rate};
            for (std::int64_t b = 1000; b <= 9000; b += 500) {
                const std::int64_t at = b * PerMs;
                if (timeline.Anchored() && at - t <= 250 * PerMs && at - t > (250 - pullMs) * PerMs) {
                    mixer.PlayAt(beeps, beep, timeline.FrameAt(at));
                    placed.push_back(at);
                }
            }
        }
        QCOMPARE(placed.size(), std::size_t(17));

        // The onsets heard, against the device's time.
        std::vector<std::int64_t> onsets;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (heard[i] != 0.0f && (i == 0 || heard[i - 1] == 0.0f))
                onsets.push_back(std::int64_t(i));
        }
        // Expected: every beep whose moment (heard one latency later) is
        // outside the stall, at its moment plus the latency of the first.
        const std::int64_t latency = onsets.front() - 1000 * Rate / 1000;
        std::vector<std::int64_t> expected;
        for (std::int64_t b = 1000; b <= 9000; b += 500) {
            const std::int64_t heardAt = b * PerMs + latency * PerMs * 1000 / Rate;
            if (heardAt < stallStart || heardAt >= stallEnd + 2 * pullMs * PerMs)
                expected.push_back(b * Rate / 1000 + latency);
        }
        QCOMPARE(onsets, expected);
        QVERIFY2(latency >= Buffer - pull && latency <= Buffer + pull, qPrintable(QString::number(latency)));
    }

    // A stream just opened expects its first queue to be heard at once; the
    // server's first reading then says where the output stands. Played at
    // once, the reading replaces the expectation, whichever way it differs;
    // held by the server, the output stands behind by as long as it was held,
    // which the mix is to skip. An expectation never moves a known clock.
    void aStreamJustOpenedIsPlacedByTheServersFirstReading_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("readingMs"); // the reading's tie against a server playing at once
        QTest::addColumn<int>("behindMs");
        QTest::newRow("played at once, reading 11 ms sooner") << 0 << -11 << 0;
        QTest::newRow("played at once, reading 6 ms later") << 0 << 6 << 0;
        QTest::newRow("held 680 ms by an idle sink") << 680 << 0 << 680;
        QTest::newRow("held 2 s by a suspended sink") << 2000 << -11 << 1989;
    }
    void aStreamJustOpenedIsPlacedByTheServersFirstReading()
    {
        QFETCH(int, heldMs);
        QFETCH(int, readingMs);
        QFETCH(int, behindMs);
        constexpr std::int64_t PerMs = 1000; // counter in microseconds
        StreamClock clock(48000, 1'000'000);
        clock.Expect(1440, 0); // a 30 ms queue rendered at 0
        QCOMPARE(clock.Pulls(), std::int64_t(0));
        QCOMPARE(clock.FrameAt(10 * PerMs), std::int64_t(1440 + 480));
        const std::int64_t at = (heldMs + readingMs) * PerMs;
        if (heldMs > StreamClock::GapSeconds * 1000)
            clock.Note(1440, at);
        else
            clock.NoteFirst(1440, at);
        QCOMPARE(clock.Pulls(), std::int64_t(1));
        QCOMPARE(std::llround(clock.Behind(1440, at)), std::llround(behindMs * 48.0));
        // Once the mix has skipped what the server held, the output stands
        // level with the reading, and a later expectation changes nothing.
        clock.Note(1440 + std::int64_t(behindMs) * 48, at);
        clock.Expect(0, at);
        QCOMPARE(clock.FrameAt(at), std::int64_t(1440 + behindMs * 48));
    }

    // Files refused when read, each with its reason.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("says");
        const QByteArray beep = ShippedSound("Beep.wav");
        QByteArray adpcm = beep;
        adpcm[20] = 2;
        QByteArray longData = beep; // the data chunk claims 1000 bytes more than there are
        const quint32 size = qFromLittleEndian<quint32>(longData.constData() + 40) + 1000;
        qToLittleEndian(size, longData.data() + 40);
        QByteArray aiff = "FORM";
        QTest::newRow("cut short") << beep.left(beep.size() - 100) << "cut short";
        QTest::newRow("data chunk too long") << longData << "cut short";
        QTest::newRow("zero length") << QByteArray() << "empty file";
        QTest::newRow("header only") << beep.left(44) << "no sound data";
        QTest::newRow("not PCM") << adpcm << "Not a playable WAV sound file";
        QTest::newRow("text") << QByteArray("hello, this is not a sound") << "Not a playable WAV sound file";
        QTest::newRow("two minutes") << PcmWave(8000, 1, 8, 8000 * 120) << "longer than 60 seconds";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("Beep.wav");
        WriteBytes(path, data);
        try {
            sound_decoder::DecodeFile(path, {44100, 2});
            QFAIL("read");
        } catch (const IoError& e) {
            QVERIFY2(QString::fromStdString(e.Text()).contains(says), e.what());
            QCOMPARE(QString::fromStdString(e.Path()), path);
        }
    }

    // Only a regular file of sensible size is read: a pipe would block the
    // start-up, a device never ends, a huge file is not worth reading.
    void onlyRegularFilesOfSensibleSizeAreRead()
    {
        QTemporaryDir dir;
        const auto refused = [](const QString& path, const QString& says) {
            try {
                sound_decoder::DecodeFile(path, {44100, 2});
                return QString("read");
            } catch (const IoError& e) {
                return QString::fromStdString(e.Text()).contains(says) ? QString() : QString::fromStdString(e.Text());
            }
        };
        QFile big(dir.filePath("big.wav"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(ShippedSound("Beep.wav"));
        QVERIFY(big.resize(sound_decoder::MaxFileBytes + 1));
        big.close();
        QCOMPARE(refused(big.fileName(), "too large to be read"), QString());
        QCOMPARE(refused(dir.filePath("none.wav"), "Sound file not found"), QString());
        QCOMPARE(refused(dir.path(), "not a file that can be read"), QString());
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.wav")));
        QCOMPARE(refused(dir.filePath("zero.wav"), "not a file that can be read"), QString());
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo.wav")).constData(), 0600), 0);
        QCOMPARE(refused(dir.filePath("fifo.wav"), "not a file that can be read"), QString());
#endif
    }

    // Whatever its shape, a PCM sound comes out at the output's rate on every
    // speaker, at its own level.
    void soundsAreConvertedToTheOutputFormat_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("outRate");
        QTest::addColumn<int>("speakers");
        QTest::newRow("mono 16 bit to stereo 48 kHz") << 44100 << 1 << 16 << 48000 << 2;
        QTest::newRow("stereo 24 bit to mono") << 48000 << 2 << 24 << 48000 << 1;
        QTest::newRow("mono 8 bit 22 kHz to 44.1 kHz") << 22050 << 1 << 8 << 44100 << 2;
        QTest::newRow("stereo to 6 speakers") << 44100 << 2 << 16 << 44100 << 6;
    }
    void soundsAreConvertedToTheOutputFormat()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(int, outRate);
        QFETCH(int, speakers);
        const SoundClipPtr clip =
            sound_decoder::DecodeBytes(PcmWave(rate, channels, bits, rate / 2), "x.wav", {outRate, speakers});
        QCOMPARE(clip->Speakers, speakers);
        QVERIFY(std::abs(clip->Frames() - outRate / 2) <= 2);
        QVERIFY(std::fabs(Peak(clip->Samples) - 0.5f) < 0.02f);
        for (int s = 1; s < std::min(speakers, channels == 1 ? speakers : 2); ++s)
            QCOMPARE(clip->Samples[std::size_t(100 * speakers + s)], clip->Samples[std::size_t(100 * speakers)]);
    }

    // A sound converted to the device's rate keeps its tone clean: what is
    // not the sine (images, ringing) stays below -100 dB. Straight-line
    // interpolation leaves -65 to -78 dB here, heard around a beep.
    void aConvertedSoundKeepsItsToneClean_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("outRate");
        QTest::newRow("44.1 kHz to 48 kHz") << 44100 << 48000;
        QTest::newRow("48 kHz to 44.1 kHz") << 48000 << 44100;
        QTest::newRow("22.05 kHz to 48 kHz") << 22050 << 48000;
    }
    void aConvertedSoundKeepsItsToneClean()
    {
        QFETCH(int, rate);
        QFETCH(int, outRate);
        const SoundClipPtr clip = sound_decoder::DecodeBytes(PcmWave(rate, 1, 24, rate), "x.wav", {outRate, 1});
        // The 440 Hz sine that fits best, away from the ends.
        const std::size_t from = std::size_t(outRate / 10), to = clip->Samples.size() - from;
        const double w = 2.0 * M_PI * 440.0 / outRate;
        double ss = 0.0, sc = 0.0, cc = 0.0, ys = 0.0, yc = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            const double sn = std::sin(w * double(i)), cs = std::cos(w * double(i)), y = clip->Samples[i];
            ss += sn * sn;
            sc += sn * cs;
            cc += cs * cs;
            ys += y * sn;
            yc += y * cs;
        }
        const double det = ss * cc - sc * sc;
        const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
        double signal = 0.0, rest = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            const double fit = a * std::sin(w * double(i)) + b * std::cos(w * double(i));
            signal += fit * fit;
            rest += (clip->Samples[i] - fit) * (clip->Samples[i] - fit);
        }
        const double db = 10.0 * std::log10(rest / signal);
        QVERIFY2(db < -100.0, qPrintable(QString("%1 dB beside the sine").arg(db)));
    }

    // A sound of a frame or two at a high rate comes out as no frame at the
    // output's rate: read as a silent clip, never a crash in the resampler.
    void aSoundShorterThanOneOutputFrameIsSilent_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frames");
        QTest::newRow("1 frame at 240708 Hz") << 240708 << 1;
        QTest::newRow("2 frames at 192000 Hz") << 192000 << 2;
    }
    void aSoundShorterThanOneOutputFrameIsSilent()
    {
        QFETCH(int, rate);
        QFETCH(int, frames);
        const SoundClipPtr clip = sound_decoder::DecodeBytes(PcmWave(rate, 1, 16, frames), "x.wav", {44100, 2});
        QCOMPARE(clip->Frames(), std::int64_t(0));
    }

    // The four shipped sounds are read as they are.
    void theShippedSoundsAreRead()
    {
        for (const char* name : {"Beep.wav", "Beep3.wav", "EnterRestTavrin2.wav", "ExitRestTavrin.wav"}) {
            const SoundClipPtr clip = sound_decoder::DecodeBytes(ShippedSound(name), name, {44100, 1});
            QVERIFY2(clip->Frames() > 44100 / 4, name);
        }
    }
};

QTEST_GUILESS_MAIN(TestSoundMixer)
#include "test_sound_mixer.moc"
