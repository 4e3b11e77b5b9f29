// The run's sounds as the output renders them, without a device: the real
// players and mixer behind a stream that "opens" when the test says so. Every
// sound of a programme with a rest is found in the rendered frames by matching
// its clip; and the notice on the main window comes and goes with the sound.

#include "definitions/programme.h"
#include "platform/durable_file.h"
#include "shell/form_sounds.h"
#include "shell/form_voice.h"
#include "shell/main_window.h"
#include "sound/sound_decoder.h"
#include "sound/sound_output.h"
#include "sound/sound_player.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "support/wave_bytes.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t Frequency = 1000000; // the fake counter counts microseconds
bool streamOpens = true;

// The main window with the real sound players, on a hand-set clock.
struct Window {
    testsupport::ProgramFolder Folder;
    testsupport::ManualClock Clock{Frequency};
    std::unique_ptr<TForm1> Form;

    Window()
    {
        testsupport::QuietPlatform();
        Form.reset(CreateApplicationWindows().Form1);
        Form->FormActivate();
        Deliver();
    }
    ~Window()
    {
        Form.reset();
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    }
    TForm1* operator->() const { return Form.get(); }
    static void Deliver() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
};

// The default programme with no level said, so the mixer is idle between
// the beeps.
void WithoutLevels(TForm1& f)
{
    f.Settings.SpeakLevels = false;
    PrepareVoice(f);
    SetDefaultProgramme(f.Programme);
}

// The frame where clip matches the output best, within reach of around.
std::int64_t BestMatch(const std::vector<float>& out, int speakers, const SoundClip& clip, std::int64_t around,
                       std::int64_t reach)
{
    std::int64_t best = -1;
    double bestScore = -1.0;
    for (std::int64_t at = around - reach; at <= around + reach; ++at) {
        double dot = 0.0, energy = 0.0;
        for (std::int64_t i = 0; i < clip.Frames() && (at + i) * speakers < std::int64_t(out.size()); ++i) {
            const double o = out[std::size_t((at + i) * speakers)];
            const double c = clip.Samples[std::size_t(i * clip.Speakers)];
            dot += o * c;
            energy += o * o;
        }
        const double score = energy > 0.0 ? dot / std::sqrt(energy) : 0.0;
        if (score > bestScore) {
            bestScore = score;
            best = at;
        }
    }
    return best;
}

} // namespace

class TestSoundTimeline : public QObject {
    Q_OBJECT
    // No device: the stream "opens" when the test says so.
    SoundOutput::StreamFake stream_{[] { return streamOpens; }};

private slots:

    // No sound at start-up: the window says so, without a box; the next Start
    // opens the stream and the notice goes. When the stream then reports an
    // error, the notice is back at once, the run goes on, and the next pause
    // (or resume) brings the sound back. The trace notes the loss and the
    // return once each.
    void theNoticeComesAndGoesWithTheSound()
    {
        streamOpens = false;
        Window w;
        TForm1& f = *w.Form;
        QVERIFY(f.SoundNotice);
        f.show();
        QVERIFY(f.SoundNotice->isVisible());
        QCOMPARE(f.SoundNotice->text(), QString(NoSoundNotice));
        QVERIFY(msgbox::History().empty());

        streamOpens = true;
        f.StartGymTestClick();
        Window::Deliver();
        QVERIFY(f.Run.Running);
        QVERIFY(!f.SoundNotice->isVisible());

        streamOpens = false;
        SoundOutput::Instance().StreamFailed();
        Window::Deliver(); // the one try at once fails too
        QVERIFY(f.SoundNotice->isVisible());
        QVERIFY(!SoundOutput::Instance().Available());
        QVERIFY(f.Run.Running);
        f.PausePlayClick();
        Window::Deliver();
        QVERIFY(f.SoundNotice->isVisible());

        streamOpens = true;
        f.PausePlayClick();
        Window::Deliver();
        QVERIFY(!f.SoundNotice->isVisible());
        QVERIFY(SoundOutput::Instance().Available());
        QVERIFY(msgbox::History().empty());
        f.StartGymTestClick();

        // The trace says once each time the sound went (at start-up and in
        // the run), however many tries it took, and once each time it came
        // back (at the Start and at the resume).
        w.Form.reset();
        const QByteArray trace = w.Folder.Read("test.txt");
        QCOMPARE(trace.count("Sound output lost"), 2);
        QCOMPARE(trace.count("Sound output back after"), 2);
    }

    // START 1, RUN 2, REST 5, START 1, RUN 1 with the stage beep on: every
    // sound on the frame of its moment (Start plus the exact lap and rest
    // times), the cues included; at Start the stage beep takes the start
    // signal's place; at the rest's end the signal to run sounds whole and
    // the stage beep not at all.
    void everySoundOnItsFrame()
    {
        streamOpens = true;
        Window w;
        TForm1& f = *w.Form;
        SoundMixer& mixer = SoundOutput::Instance().Mixer();
        const SoundFormat format = mixer.Format();
        {
            std::vector<float> flush(std::size_t(format.Rate * 2 * format.Speakers));
            mixer.Render(flush.data(), format.Rate * 2); // whatever an earlier test left sounding
        }
        f.Settings.StageBeep = true;
        // The beeps and cues alone: the voice's own frames are checked with
        // the voice schedule.
        WithoutLevels(f);
        const std::vector<ProgrammeStep> steps = {{'S', 1}, {'R', 2}, {'P', 5}, {'S', 1}, {'R', 1}};
        f.Programme.Steps[0] = ProgrammeStep{};
        for (std::size_t i = 0; i < steps.size(); ++i)
            f.Programme.Steps[i] = steps[i];
        // The output pulls as the clock goes, keeping its frames level with
        // the counter, as a device does.
        StreamClock& stream = SoundOutput::Instance().Clock();
        const std::int64_t renderedFrom = mixer.Position();
        const std::int64_t startTicks = w.Clock.Ticks();
        std::vector<float> out;
        const auto pull = [&] {
            const std::int64_t target = renderedFrom + (w.Clock.Ticks() - startTicks) * format.Rate / Frequency;
            const std::int64_t n = target - mixer.Position();
            std::vector<float> block(std::size_t(std::max<std::int64_t>(n, 0) * format.Speakers));
            mixer.Render(block.data(), std::max<std::int64_t>(n, 0));
            out.insert(out.end(), block.begin(), block.end());
            stream.Note(mixer.Position(), w.Clock.Ticks());
        };
        pull();

        f.StartGymTestClick();
        const std::int64_t start = f.Beeps.ReferenceTicks();
        const auto lap = std::llround(double(f.Schedule.LapTime[1]) * Frequency);
        const auto handAheadThen = [&](std::int64_t moment, auto&& handAhead, auto&& handler) {
            for (std::int64_t t = w.Clock.Ticks(); t < moment - 250000; t += 10000) {
                w.Clock.Advance(std::min<std::int64_t>(10000, moment - 250000 - t));
                pull();
            }
            handAhead();
            for (std::int64_t t = w.Clock.Ticks(); t < moment; t += 10000) {
                w.Clock.Advance(std::min<std::int64_t>(10000, moment - t));
                pull();
            }
            handler();
        };
        handAheadThen(
            start + lap, [&] { f.Beeps.HandAheadDue(); }, [&] { f.BeepTimerTimer(); });
        handAheadThen(
            start + 2 * lap, [&] { f.Beeps.HandAheadDue(); }, [&] { f.BeepTimerTimer(); });
        QVERIFY(f.Run.Resting);
        const std::int64_t restStart = start + 2 * lap;
        handAheadThen(
            restStart + 2500000, [&] { f.Rests.HandAheadDue(); }, [&] { f.SoundTimerTimer(); });
        handAheadThen(
            restStart + 5000000, [&] { f.Rests.HandAheadDue(); }, [&] { f.RestTimerTimer(); });
        QVERIFY(!f.Run.Resting);
        QCOMPARE(f.Beeps.ReferenceTicks(), restStart + 5000000);
        handAheadThen(
            restStart + 5000000 + lap, [&] { f.Beeps.HandAheadDue(); }, [&] { f.BeepTimerTimer(); });
        QVERIFY(!f.Run.Running);
        handAheadThen(
            w.Clock.Ticks() + 2 * Frequency, [] {}, [] {});

        const auto frameOf = [&](std::int64_t ticks) { return SoundOutput::Instance().FrameAt(ticks) - renderedFrom; };
        const auto clip = [&](const char* name) { return sound_decoder::DecodeFile(w.Folder.File(name), format); };
        const SoundClipPtr beep = clip("Beep.wav");
        const SoundClipPtr stage = clip("Beep3.wav");
        const SoundClipPtr enter = clip("EnterRestTavrin2.wav");
        const SoundClipPtr exit = clip("ExitRestTavrin.wav");
        struct Expected {
            SoundClipPtr Clip;
            std::int64_t Ticks;
            const char* What;
        };
        const std::vector<Expected> expected = {
            {stage, start, "the stage beep at Start"},
            {beep, start + lap, "lap 1"},
            {beep, start + 2 * lap, "lap 2"},
            {enter, restStart, "the enter cue"},
            {exit, restStart + 2500000, "the exit cue"},
            {beep, restStart + 5000000, "the signal to run"},
            {beep, restStart + 5000000 + lap, "the last lap"},
        };
        for (const Expected& e : expected) {
            const std::int64_t frame = frameOf(e.Ticks);
            QCOMPARE(frame, frameOf(start) + (e.Ticks - start) * format.Rate / Frequency);
            QVERIFY2(BestMatch(out, format.Speakers, *e.Clip, frame, 200) == frame, e.What);
        }
        // Whole and alone, to the sample: the stage beep at Start (no start
        // signal before it) and the signal to run (no stage beep in it).
        for (const auto& [sound, ticks] : {std::pair{stage, start}, std::pair{beep, restStart + 5000000}}) {
            const std::int64_t at = frameOf(ticks);
            for (std::int64_t i = -10; i < sound->Frames(); ++i) {
                const float want = i < 0 ? 0.0f : sound->Samples[std::size_t(i * sound->Speakers)];
                QCOMPARE(out[std::size_t((at + i) * format.Speakers)], want);
            }
        }
    }

    // A channel knows what it was handed by the frame of its moment: the
    // beep's handler takes whatever sound was placed there, once, and
    // nothing for another moment or after a withdrawal.
    void aChannelTakesWhatWasHandedForTheMoment()
    {
        streamOpens = true;
        Window w;
        QVERIFY(SoundOutput::Instance().Reopen());
        std::unique_ptr<SoundPlayer> beeps(CreateSoundPlayer(nullptr));
        const std::int64_t moment = w.Clock.Ticks() + Frequency / 4;
        AnchorSoundTimeline(w.Clock.Ticks());
        QVERIFY(beeps->HandAhead(w.Folder.File("Beep3.wav"), moment));
        QVERIFY(!beeps->TakeHandedAhead(moment + Frequency));
        QVERIFY(beeps->TakeHandedAhead(moment));
        QVERIFY(!beeps->TakeHandedAhead(moment));

        QVERIFY(beeps->HandAhead(w.Folder.File("Beep.wav"), moment + Frequency));
        beeps->Withdraw();
        QVERIFY(!beeps->TakeHandedAhead(moment + Frequency));
        SoundOutput::Instance().Mixer().WithdrawAll();
    }

    // The stream lost mid-run comes back by itself, tried every half second
    // while the run goes on, without a pause: the laps go on where they were
    // (none is run again) and the timeline is tied to the new stream, so a
    // moment now is the frame a sound placed now takes, while the beeps keep
    // the moments the Start set.
    void theSoundComesBackByItselfDuringARun()
    {
        streamOpens = true;
        Window w;
        TForm1& f = *w.Form;
        SoundOutput& output = SoundOutput::Instance();
        WithoutLevels(f);
        f.StartGymTestClick();
        w.Clock.Advance(f.Beeps.NextTicks() - w.Clock.Ticks());
        f.BeepTimerTimer();
        const float laps = f.Run.TotalLaps;
        const std::int64_t next = f.Beeps.NextTicks();

        streamOpens = false;
        output.StreamFailed();
        Window::Deliver(); // the one try at once fails
        QVERIFY(!output.Available());
        w.Clock.AdvanceSeconds(2.0); // the run goes on while the server is away
        QTest::qWait(600);
        QVERIFY(!output.Available());
        streamOpens = true;
        QTRY_VERIFY_WITH_TIMEOUT(output.Available(), int(SoundOutput::RetrySeconds * 1000) + 300);
        QVERIFY(!f.SoundNotice->isVisible());
        QVERIFY(f.Run.Running);
        QCOMPARE(f.Run.TotalLaps, laps);
        QCOMPARE(f.Beeps.NextTicks(), next);
        QVERIFY(std::abs(output.FrameAt(w.Clock.Ticks()) - output.FrameNow()) <= 1);
        f.StartGymTestClick();
    }

    // The device's clock runs fast or slow against the counter: over 20
    // minutes of 9 s laps, the frame of each beep's moment stays within the
    // tolerance and a lap's drift (9.8 ms at 190 ppm, 12.5 ms at 500 ppm) of
    // where the device plays it when the counter reads that moment (the
    // screen shows the beep then), and the beep's handler, asking again for
    // the moment handed ahead, finds the frame it was handed for.
    void theTimelineFollowsADriftingDevice_data()
    {
        QTest::addColumn<double>("ppm");
        QTest::newRow("500 ppm fast") << 500.0;
        QTest::newRow("190 ppm fast") << 190.0;
        QTest::newRow("500 ppm slow") << -500.0;
    }
    void theTimelineFollowsADriftingDevice()
    {
        QFETCH(double, ppm);
        streamOpens = true;
        testsupport::ManualClock clock(Frequency);
        SoundOutput& output = SoundOutput::Instance();
        QVERIFY(output.Reopen());
        const int rate = output.Mixer().Format().Rate;
        const std::int64_t start = clock.Ticks();
        const std::int64_t first = output.Mixer().Position();
        const std::int64_t lead = std::llround(SoundOutput::PlacingLeadSeconds * rate);
        // The frame the device is at when the counter reads ticks.
        const auto deviceFrame = [&](std::int64_t ticks) {
            return first + std::llround(double(ticks - start) * rate * (1.0 + ppm * 1e-6) / double(Frequency));
        };
        output.Clock().Forget();
        output.Clock().NoteFirst(deviceFrame(start), start);
        AnchorSoundTimeline(start);
        std::int64_t worst = 0;
        for (int lap = 1; lap <= 133; ++lap) {
            const std::int64_t moment = start + lap * 9 * Frequency;
            while (clock.Ticks() < moment - Frequency / 4) {
                clock.Advance(Frequency / 4);
                output.Clock().Note(deviceFrame(clock.Ticks()), clock.Ticks());
            }
            const std::int64_t handed = output.FrameAt(moment);
            worst = std::max<std::int64_t>(worst, std::abs(handed - (deviceFrame(moment) + lead)));
            clock.Advance(moment + Frequency / 30 - clock.Ticks());
            output.Clock().Note(deviceFrame(clock.Ticks()), clock.Ticks());
            QCOMPARE(output.FrameAt(moment), handed);
        }
        // The tolerance, and what the device drifts in the lap before a
        // frame is asked for again.
        const double bound = (SoundOutput::DriftToleranceSeconds + std::abs(ppm) * 1e-6 * 9.0) * rate + 2.0;
        QVERIFY2(double(worst) <= bound,
                 qPrintable(QString("a beep %1 ms from its moment").arg(double(worst) * 1000.0 / rate)));
        output.Clock().Forget();
    }

    // The run begins at the Start click: the journal written and synced
    // after it (slow beside a busy disk) does not move the run's moments,
    // and the signal to run is placed at once, not dropped as too late.
    void theRunIsAnchoredAtTheClick()
    {
        streamOpens = true;
        Window w;
        TForm1& f = *w.Form;
        SoundMixer& mixer = SoundOutput::Instance().Mixer();
        WithoutLevels(f);
        std::vector<float> flush(std::size_t(mixer.Format().Rate * 2 * mixer.Format().Speakers));
        mixer.Render(flush.data(), mixer.Format().Rate * 2); // whatever an earlier test left sounding
        durable::DiskFake disk;
        disk.Appending = [&w](const QString&, const std::string&) { w.Clock.AdvanceSeconds(0.4); };
        disk.Syncing = [&w](const QString&) { w.Clock.AdvanceSeconds(0.4); };
        const std::int64_t clicked = w.Clock.Ticks();
        f.StartGymTestClick();
        QVERIFY(w.Clock.Ticks() - clicked >= std::llround(SoundMixer::LateStartSeconds * Frequency));
        QCOMPARE(f.Beeps.ReferenceTicks(), clicked);
        const float lap = f.Schedule.LapTime[std::size_t(f.Run.Stage)];
        QCOMPARE(f.Beeps.NextTicks(), clicked + std::llround(double(lap) * Frequency));
        // The signal to run begins within the placing lead.
        const SoundFormat format = mixer.Format();
        std::vector<float> block(std::size_t(format.Rate / 10 * format.Speakers));
        mixer.Render(block.data(), format.Rate / 10);
        const auto first = std::find_if(block.begin(), block.end(), [](float v) { return std::fabs(v) > 1e-4f; });
        QVERIFY(first != block.end());
        QVERIFY((first - block.begin()) / format.Speakers <=
                std::llround(SoundOutput::PlacingLeadSeconds * format.Rate));
        f.StartGymTestClick();
    }

    // A pause and a stop leave nothing handed ahead on any channel.
    void nothingHandedAheadOutlivesAPauseOrStop()
    {
        streamOpens = true;
        Window w;
        TForm1& f = *w.Form;
        SoundMixer& mixer = SoundOutput::Instance().Mixer();
        WithoutLevels(f);
        f.StartGymTestClick();
        std::vector<float> block(std::size_t(mixer.Format().Rate * mixer.Format().Speakers));
        mixer.Render(block.data(), mixer.Format().Rate); // the start signal is over
        w.Clock.Advance(f.Beeps.NextTicks() - 250000 - w.Clock.Ticks());
        f.Beeps.HandAheadDue();
        QVERIFY(mixer.AnyBusy());
        f.PausePlayClick();
        QVERIFY(!mixer.AnyBusy());
        f.PausePlayClick(); // the signal to run, now
        mixer.Render(block.data(), mixer.Format().Rate);
        w.Clock.Advance(f.Beeps.NextTicks() - 250000 - w.Clock.Ticks());
        f.Beeps.HandAheadDue();
        QVERIFY(mixer.AnyBusy());
        f.StartGymTestClick();
        QVERIFY(!mixer.AnyBusy());
    }
};

QTEST_MAIN(TestSoundTimeline)
#include "test_sound_timeline.moc"
