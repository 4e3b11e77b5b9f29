#include "recorded_sounds.h"

#include "bench_stats.h"
#include "definitions/programme.h"
#include "platform/clock.h"
#include "run/voice_schedule.h"
#include "shell/form_voice.h"
#include "shell/main_window.h"
#include "sound/sound_decoder.h"
#include "sound/sound_player.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace recorded {
namespace {

enum Kind { BeepSound, StageSound, EnterCue, ExitCue };
const char* const KindNames[] = {"beep", "stage beep", "enter cue", "exit cue"};

struct ExpectedSound {
    Kind What;
    std::int64_t Ticks; // its ideal moment on the counter
};

std::vector<std::vector<float>> Clips(const QString& folder)
{
    std::vector<std::vector<float>> clips;
    for (const char* name : {"Beep.wav", "Beep3.wav", "EnterRestTavrin2.wav", "ExitRestTavrin.wav"})
        clips.push_back(sound_decoder::DecodeFile(folder + name, {Rate, 1})->Samples);
    return clips;
}

// The recording tied to the counter: the sample of the first expected
// sound's moment, where most sounds fall within 5 ms of their moments.
double TieOffset(const std::vector<ExpectedSound>& expected, const std::vector<ClipOnset>& heard)
{
    const double perTick = double(Rate) / double(clock_source::TicksPerSecond());
    const auto sampleOf = [&](std::int64_t ticks) { return double(ticks - expected.front().Ticks) * perTick; };
    // Each onset heard stands for one of the first expected sounds in turn:
    // the signal to run at Start comes as soon as the output can sound it,
    // after the click its run is anchored on, so it need not be on its moment.
    double offset = 0.0;
    int mostNear = -1;
    const std::size_t firstFew = std::min<std::size_t>(expected.size(), 20);
    for (std::size_t c = 0; c < heard.size() * firstFew; ++c) {
        const double candidate = double(heard[c / firstFew].Sample) - sampleOf(expected[c % firstFew].Ticks);
        // Counted over the first minute, before the sink's drift (which the
        // program follows) moves the sounds by more than the 5 ms; of ties,
        // the earliest (nothing is heard before the Start's own sound).
        int near = 0;
        for (const ExpectedSound& e : expected) {
            if (sampleOf(e.Ticks) > 60.0 * Rate)
                break;
            for (const ClipOnset& h : heard)
                near += std::fabs(double(h.Sample) - (sampleOf(e.Ticks) + candidate)) < 0.005 * Rate;
        }
        if (near > mostNear || (near == mostNear && candidate < offset)) {
            mostNear = near;
            offset = candidate;
        }
    }
    return offset;
}

// The onset heard for an expected sound: its own clip's (a lap beep and a
// stage beep stand for each other) nearest to where it is expected, within
// 50 ms; null when none is.
const ClipOnset* HeardFor(const ExpectedSound& e, double expectedSample, const std::vector<ClipOnset>& heard)
{
    const ClipOnset* best = nullptr;
    double bestDistance = 0.05 * Rate;
    for (const ClipOnset& h : heard) {
        const bool sameKind = h.Clip == e.What || (e.What <= StageSound && h.Clip <= StageSound);
        const double distance = std::fabs(double(h.Sample) - expectedSample);
        if (sameKind && distance < bestDistance) {
            best = &h;
            bestDistance = distance;
        }
    }
    return best;
}

// Every expected sound against the onset of its clip nearest to it, the
// recording tied to the counter by the first sound.
void Compare(const std::vector<ExpectedSound>& expected, const std::vector<ClipOnset>& heard, std::int64_t freeFrom,
             std::int64_t freeTo)
{
    const double perTick = double(Rate) / double(clock_source::TicksPerSecond());
    if (qEnvironmentVariableIsSet("KV_BENCH_HEARD")) {
        for (const ClipOnset& h : heard)
            std::printf("    heard %-10s at sample %9lld (%.3f s) match %.3f\n", KindNames[h.Clip], (long long)h.Sample,
                        double(h.Sample) / Rate, h.Score);
    }
    const auto sampleOf = [&](std::int64_t ticks) { return double(ticks - expected.front().Ticks) * perTick; };
    const double offset = TieOffset(expected, heard);
    int found = 0, dropped = 0;
    double worst = 0.0;
    for (const ExpectedSound& e : expected) {
        const bool inGap = e.Ticks >= freeFrom && e.Ticks < freeTo;
        const ClipOnset* best = nullptr;
        double bestDistance = 1e18;
        for (const ClipOnset& h : heard) {
            const bool sameKind = h.Clip == e.What || (e.What <= StageSound && h.Clip <= StageSound);
            const double distance = std::fabs(double(h.Sample) - (sampleOf(e.Ticks) + offset));
            if (sameKind && distance < bestDistance) {
                best = &h;
                bestDistance = distance;
            }
        }
        const double error = best ? double(best->Sample) - (sampleOf(e.Ticks) + offset) : 1e9;
        const bool heardOnIt = std::fabs(error) < 0.05 * Rate;
        if (inGap) {
            dropped += !heardOnIt;
            std::printf("  %-10s at %8.3f s  (its moment fell in the stall) %s\n", KindNames[e.What],
                        sampleOf(e.Ticks) / Rate, heardOnIt ? "heard" : "not played");
            continue;
        }
        if (!heardOnIt) {
            std::printf("  %-10s at %8.3f s  NOT FOUND\n", KindNames[e.What], sampleOf(e.Ticks) / Rate);
            continue;
        }
        ++found;
        worst = std::max(worst, std::fabs(error));
        std::printf("  %-10s at %8.3f s  %+4.0f samples  (%s, match %.3f)\n", KindNames[e.What],
                    sampleOf(e.Ticks) / Rate, error, KindNames[best->Clip], best->Score);
    }
    std::printf("sounds                %d of %zu on their moments, largest error %.0f samples (%.3f ms)", found,
                expected.size(), worst, worst * 1000.0 / Rate);
    if (freeTo > freeFrom)
        std::printf(", %d dropped in the stall", dropped);
    std::printf("\n");
}

// Runs while the program's events go on, noting each sound's ideal moment.
class Watch {
public:
    explicit Watch(TForm1& form) : form_(form)
    {
        connections_ << QObject::connect(form.BeepTimer, &QTimer::timeout, &form, [this] {
            Expect(form_.Settings.StageBeep && form_.Run.LapInStage == 0.0f ? StageSound : BeepSound,
                   form_.Beeps.ReferenceTicks());
            if (form_.Run.Resting && !resting_)
                Expect(EnterCue, form_.Beeps.ReferenceTicks());
            resting_ = form_.Run.Resting;
        });
        connections_ << QObject::connect(form.SoundTimer, &QTimer::timeout, &form,
                                         [this] { Expect(ExitCue, form_.Rests.ExitCueTicks()); });
        connections_ << QObject::connect(form.RestTimer, &QTimer::timeout, &form, [this] {
            Expect(BeepSound, form_.Beeps.ReferenceTicks());
            if (form_.Run.Resting)
                Expect(EnterCue, form_.Beeps.ReferenceTicks());
            resting_ = form_.Run.Resting;
        });
    }
    ~Watch()
    {
        for (const auto& c : connections_)
            QObject::disconnect(c);
    }
    void Started(Kind sound)
    {
        Expect(sound, form_.Beeps.ReferenceTicks());
        resting_ = form_.Run.Resting;
        if (resting_)
            Expect(EnterCue, form_.Beeps.ReferenceTicks());
    }
    std::vector<ExpectedSound> Sounds;

private:
    void Expect(Kind what, std::int64_t ticks) { Sounds.push_back({what, ticks}); }

    TForm1& form_;
    bool resting_ = false;
    QList<QMetaObject::Connection> connections_;
};

// The first sound heard after click, within withinMs; null when none.
const ClipOnset* FirstHeardAfter(const NullSink& sink, const std::vector<ClipOnset>& heard, std::int64_t click,
                                 double withinMs)
{
    const double msPerTick = 1000.0 / double(clock_source::TicksPerSecond());
    for (const ClipOnset& h : heard) {
        const double afterMs = (sink.TicksAtSample(double(h.Sample)) - double(click)) * msPerTick;
        if (afterMs > 0.0 && afterMs < withinMs)
            return &h;
    }
    return nullptr;
}

void WaitWhileRunning(TForm1& form, double maxSeconds)
{
    for (double waited = 0.0; form.Run.Running && waited < maxSeconds; waited += 0.1)
        benchstats::WaitMs(100);
}

} // namespace

namespace {

// Each lap's sound found in the recording and compared with its clip over
// its whole length (up to the next sound, which cuts it off): damaged where
// more than 1 ms of it departs from the clip by more than 2 % of full scale
// (a hole where the server played silence, a start cut off, a click).
void CheckWhole(const std::vector<ExpectedSound>& expected, const std::vector<std::int16_t>& recording,
                const std::vector<std::vector<float>>& clips, bool printEach)
{
    const std::vector<ClipOnset> heard = MatchClips(recording, clips);
    if (expected.empty() || heard.empty()) {
        std::printf("nothing heard\n");
        return;
    }
    const double perTick = double(Rate) / double(clock_source::TicksPerSecond());
    const double offset = TieOffset(expected, heard);
    if (qEnvironmentVariableIsSet("KV_BENCH_HEARD")) {
        for (const ClipOnset& h : heard)
            std::printf("    heard %-10s at %.3f s from the first moment, match %.3f\n", KindNames[h.Clip],
                        (double(h.Sample) - offset) / Rate, h.Score);
    }
    const auto sampleOf = [&](std::int64_t ticks) { return double(ticks - expected.front().Ticks) * perTick + offset; };
    int whole = 0, damaged = 0, absent = 0;
    // The sink's clock runs apart from the system clock (a null sink by a few
    // hundred ppm: it times its blocks in whole microseconds), and the
    // program follows the sink, so over a long run the sounds move off the
    // moments counted on the system clock at the nominal rate. Each is
    // looked for where the one before it was heard, plus the time between.
    double drift = 0.0;
    const ClipOnset* firstHeard = nullptr;
    const ClipOnset* lastHeard = nullptr;
    std::int64_t firstTicks = 0, lastTicks = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedSound& e = expected[i];
        const ClipOnset* h = HeardFor(e, sampleOf(e.Ticks) + drift, heard);
        if (h) {
            drift = double(h->Sample) - sampleOf(e.Ticks);
            if (!firstHeard) {
                firstHeard = h;
                firstTicks = e.Ticks;
            }
            lastHeard = h;
            lastTicks = e.Ticks;
        }
        const double at = (sampleOf(e.Ticks) - offset) / Rate;
        if (!h) {
            ++absent;
            std::printf("  %-10s at %8.3f s  ABSENT\n", KindNames[e.What], at);
            continue;
        }
        const std::vector<float>& clip = clips[std::size_t(h->Clip)];
        auto length = std::int64_t(clip.size());
        if (i + 1 < expected.size())
            length = std::min<std::int64_t>(length, std::llround(sampleOf(expected[i + 1].Ticks) + drift) - h->Sample);
        length = std::min(length, std::int64_t(recording.size()) - h->Sample);
        std::int64_t departing = 0, firstDeparting = -1;
        for (std::int64_t k = 0; k < length; ++k) {
            const double want = double(clip[std::size_t(k)]) * 32767.0;
            if (std::fabs(double(recording[std::size_t(h->Sample + k)]) - want) > 0.02 * 32767.0) {
                ++departing;
                if (firstDeparting < 0)
                    firstDeparting = k;
            }
        }
        const bool ok = departing <= Rate / 1000;
        whole += ok;
        damaged += !ok;
        if (!ok || printEach)
            std::printf("  %-10s at %8.3f s  %s: %.1f of %.1f ms depart from the clip%s\n", KindNames[h->Clip], at,
                        ok ? "whole" : "DAMAGED", double(departing) * 1000.0 / Rate, double(length) * 1000.0 / Rate,
                        firstDeparting >= 0
                            ? qPrintable(QString(", the first %1 ms in").arg(double(firstDeparting) * 1000.0 / Rate))
                            : "");
    }
    std::printf("sounds                %zu expected: %d heard whole, %d damaged, %d absent (each compared with its "
                "clip over its whole length)\n",
                expected.size(), whole, damaged, absent);
    if (firstHeard && lastHeard != firstHeard) {
        const double samples = double(lastHeard->Sample - firstHeard->Sample);
        const double nominal = sampleOf(lastTicks) - sampleOf(firstTicks);
        std::printf("sink clock            the sounds heard %+.0f ppm apart from the system clock over %.0f s "
                    "(the sink's own drift, which the program follows)\n",
                    (samples / nominal - 1.0) * 1e6, nominal / Rate);
    }
}

} // namespace

void RecordedWholeSounds(TForm1& form, NullSink& sink, const QString& folder, double seconds, Load load, bool printEach)
{
    std::printf("== recorded: laps of %.3f s at level 1 for %.0f s, %s; every sound checked over its whole "
                "length\n",
                double(form.Schedule.LapTime[1]), seconds, LoadName(load));
    if (!sink.StartRecording())
        return;
    std::vector<ExpectedSound> sounds;
    {
        const LoadInPlace loaded(load);
        Watch watch(form);
        form.StartGymTestClick();
        watch.Started(BeepSound);
        std::printf("output                %s\n", SoundOutputTrace().c_str());
        WaitWhileRunning(form, seconds);
        std::printf("output at the end     %s\n", SoundOutputTrace().c_str());
        if (form.Run.Running)
            form.StartGymTestClick();
        // The Stop withdraws what was handed in and cuts what is playing: a
        // sound due less than its own length before it is not counted.
        const std::int64_t cutFrom = clock_source::Now() - clock_source::TicksPerSecond();
        for (const ExpectedSound& sound : watch.Sounds)
            if (sound.Ticks < cutFrom)
                sounds.push_back(sound);
    }
    CheckWhole(sounds, sink.StopRecording(), Clips(folder), printEach);
}

// START 1, RUN 3, REST 4, START 2, RUN 3, REST 3, START 3, RUN 2: both rest
// cues, the signal to run and stage changes in under a minute.
static void UseRestsProgramme(TForm1& form)
{
    SetDefaultProgramme(form.Programme);
    const ProgrammeStep steps[] = {{'S', 1}, {'R', 3}, {'P', 4}, {'S', 2}, {'R', 3}, {'P', 3}, {'S', 3}, {'R', 2}};
    form.Programme.Steps[0] = ProgrammeStep{};
    for (std::size_t i = 0; i < std::size(steps); ++i)
        form.Programme.Steps[i] = steps[i];
}

void RecordedProgramme(TForm1& form, NullSink& sink, const QString& folder)
{
    std::printf("== recorded: START 1, RUN 3, REST 4, START 2, RUN 3, REST 3, START 3, RUN 2 (STAGEBEEP on)\n");
    const ScriptSettings settings = form.Settings;
    const TestProgramme programme = form.Programme;
    form.Settings.StageBeep = true;
    form.Settings.StageLaps.fill(50);
    UseRestsProgramme(form);
    if (!sink.StartRecording())
        return;
    Watch watch(form);
    form.StartGymTestClick();
    watch.Started(StageSound); // the stage beep of START 1 takes the start signal's place
    WaitWhileRunning(form, 60.0);
    Compare(watch.Sounds, MatchClips(sink.StopRecording(), Clips(folder)), 0, 0);
    form.Settings = settings;
    form.Programme = programme;
}

// The same programme with SPEAKBREAKS on: the voice says "Rest" and "Get
// ready" in place of the two fixed rest cues, which must stay silent.
void RecordedSpokenBreaks(TForm1& form, NullSink& sink, const QString& folder)
{
    std::printf("== recorded: START 1, RUN 3, REST 4, START 2, RUN 3, REST 3, START 3, RUN 2 (SPEAKBREAKS on)\n");
    const ScriptSettings settings = form.Settings;
    const TestProgramme programme = form.Programme;
    form.Settings.StageLaps.fill(50);
    form.Settings.SpeakBreaks = true;
    PrepareVoice(form);
    UseRestsProgramme(form);
    if (!sink.StartRecording())
        return;
    form.StartGymTestClick();
    WaitWhileRunning(form, 60.0);
    const std::vector<std::int16_t> recording = sink.StopRecording();
    form.Settings = settings;
    form.Programme = programme;
    PrepareVoice(form);

    // Every clip that may sound in it, the cues and the voice's break clips
    // among them; each onset found is counted by its clip.
    std::vector<std::vector<float>> clips = Clips(folder);
    const std::string voiced[] = {VoiceClipName(VoiceCue::Rest), VoiceClipName(VoiceCue::GetReady)};
    for (const std::string& name : voiced)
        clips.push_back(sound_decoder::DecodeFile(folder + QString::fromStdString(name), {Rate, 1})->Samples);
    int found[6] = {};
    for (const ClipOnset& onset : MatchClips(recording, clips))
        ++found[onset.Clip];
    std::printf("fixed rest cues       %d enter cue, %d exit cue heard (0 and 0 wanted)\n", found[EnterCue],
                found[ExitCue]);
    std::printf("spoken breaks         %d \"%s\", %d \"%s\" heard (2 and 2 wanted)\n", found[4], voiced[0].c_str(),
                found[5], voiced[1].c_str());
    std::printf("beeps                 %d lap and stage beeps heard\n", found[BeepSound] + found[StageSound]);
}

namespace {

// Starts a run, runs command (a shell line that interrupts it) beside it and
// stops the run once it is over; returns the run's start on the counter.
std::int64_t RunInterrupted(TForm1& form, Watch& watch, const QString& command)
{
    QProcess interrupter;
    form.StartGymTestClick();
    watch.Started(BeepSound);
    const std::int64_t start = form.Beeps.ReferenceTicks();
    interrupter.start("sh", {"-c", command});
    WaitWhileRunning(form, 16.0);
    interrupter.waitForFinished(3000);
    if (form.Run.Running)
        form.StartGymTestClick();
    return start;
}

} // namespace

void RecordedStall(TForm1& form, NullSink& sink, const QString& folder, double stallSeconds)
{
    std::printf("== recorded: laps a tenth of the standard, the program stopped for %.3f s after 6 s\n", stallSeconds);
    if (!sink.StartRecording())
        return;
    Watch watch(form);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const std::int64_t start = RunInterrupted(
        form, watch, QString("sleep 6; kill -STOP %1; sleep %2; kill -CONT %1").arg(pid).arg(stallSeconds));
    const auto ticks = [](double seconds) { return std::llround(seconds * double(clock_source::TicksPerSecond())); };
    // The beeps due from the stop to a little after the program went on may
    // be missing (each handler late, or dropped); every other one counts.
    Compare(watch.Sounds, MatchClips(sink.StopRecording(), Clips(folder)), start + ticks(6.0),
            start + ticks(6.0 + stallSeconds + 0.3));
}

void RecordedLatency(TForm1& form, NullSink& sink, const QString& folder, int starts, Load load)
{
    std::printf("== recorded: %d Starts, %s, from the click to the first sound heard, and each lap's texts "
                "against its beep heard\n",
                starts, LoadName(load));
    if (!sink.StartRecording())
        return;
    const LoadInPlace loaded(load);
    std::vector<std::int64_t> clicks, shown;
    const auto connection =
        QObject::connect(form.BeepTimer, &QTimer::timeout, &form, [&shown] { shown.push_back(clock_source::Now()); });
    for (int i = 0; i < starts; ++i) {
        benchstats::WaitMs(1500); // long enough for the stream to go to rest between runs
        clicks.push_back(clock_source::Now());
        form.StartGymTestClick();
        benchstats::WaitMs(3000);
        if (form.Run.Running)
            form.StartGymTestClick();
    }
    QObject::disconnect(connection);
    const std::vector<ClipOnset> heard = MatchClips(sink.StopRecording(), Clips(folder));
    const double msPerTick = 1000.0 / double(clock_source::TicksPerSecond());
    std::vector<double> clickMs, leadMs;
    for (std::int64_t click : clicks) {
        if (const ClipOnset* first = FirstHeardAfter(sink, heard, click, 1000.0)) {
            clickMs.push_back((sink.TicksAtSample(double(first->Sample)) - double(click)) * msPerTick);
            std::printf("  Start click to the first sound (%s)  %6.1f ms\n", KindNames[first->Clip], clickMs.back());
        }
    }
    for (std::int64_t when : shown) {
        double nearest = 1e18;
        for (const ClipOnset& h : heard) {
            const double lead = (sink.TicksAtSample(double(h.Sample)) - double(when)) * msPerTick;
            if (h.Clip <= StageSound && std::fabs(lead) < std::fabs(nearest))
                nearest = lead;
        }
        if (std::fabs(nearest) < 200.0)
            leadMs.push_back(nearest);
    }
    std::sort(clickMs.begin(), clickMs.end());
    std::sort(leadMs.begin(), leadMs.end());
    if (!clickMs.empty())
        std::printf("click to sound        %.1f to %.1f ms over %zu Starts (p99 %.1f ms), %zu without a sound "
                    "within 1 s\n",
                    clickMs.front(), clickMs.back(), clickMs.size(),
                    clickMs[std::min(clickMs.size() - 1, clickMs.size() * 99 / 100)], clicks.size() - clickMs.size());
    if (!leadMs.empty())
        std::printf("texts ahead of sound  %.1f to %.1f ms over %zu beeps (negative: the texts come after)\n",
                    leadMs.front(), leadMs.back(), leadMs.size());
}

void RecordedSinkSuspension(TForm1& form, NullSink& sink, const QString& folder, double seconds)
{
    std::printf("== recorded: laps a tenth of the standard, the sink suspended for %.3f s after 6 s\n", seconds);
    if (!sink.StartRecording())
        return;
    Watch watch(form);
    const std::int64_t start = RunInterrupted(
        form, watch,
        QString("sleep 6; pactl suspend-sink kv_beep_bench 1; sleep %1; pactl suspend-sink kv_beep_bench 0")
            .arg(seconds));
    const std::vector<ClipOnset> heard = MatchClips(sink.StopRecording(), Clips(folder));
    // Each sound heard is put on the counter by the recorder's blocks around
    // it; the output's constant latency is the median error before the
    // suspension.
    const double msPerTick = 1000.0 / double(clock_source::TicksPerSecond());
    const double suspendedFrom = double(start) + 6000.0 / msPerTick;
    const double backAt = suspendedFrom + seconds * 1000.0 / msPerTick;
    std::vector<double> before;
    std::vector<std::pair<const ExpectedSound*, double>> errors;
    for (const ExpectedSound& e : watch.Sounds) {
        double best = 1e18;
        for (const ClipOnset& h : heard) {
            const bool sameKind = h.Clip == e.What || (e.What <= StageSound && h.Clip <= StageSound);
            const double error = (sink.TicksNearSample(double(h.Sample)) - double(e.Ticks)) * msPerTick;
            if (sameKind && std::fabs(error) < std::fabs(best))
                best = error;
        }
        errors.emplace_back(&e, best);
        if (double(e.Ticks) < suspendedFrom && std::fabs(best) < 500.0)
            before.push_back(best);
    }
    if (before.empty()) {
        std::printf("nothing heard before the suspension\n");
        return;
    }
    std::sort(before.begin(), before.end());
    const double latency = before[before.size() / 2];
    int onTime = 0, counted = 0, dropped = 0;
    double worst = 0.0;
    for (const auto& [e, error] : errors) {
        const double off = error - latency;
        const double at = double(e->Ticks - start) * msPerTick / 1000.0;
        const bool heardOnIt = std::fabs(off) <= 50.0;
        if (double(e->Ticks) >= suspendedFrom && double(e->Ticks) < backAt + 300.0 / msPerTick) {
            dropped += !heardOnIt;
            std::printf("  %-10s at %8.3f s  (its moment fell in the suspension) %s\n", KindNames[e->What], at,
                        heardOnIt ? "heard" : "not played");
            continue;
        }
        ++counted;
        if (!heardOnIt) {
            std::printf("  %-10s at %8.3f s  NOT FOUND within 50 ms\n", KindNames[e->What], at);
            continue;
        }
        ++onTime;
        worst = std::max(worst, std::fabs(off));
        std::printf("  %-10s at %8.3f s  %+6.2f ms\n", KindNames[e->What], at, off);
    }
    std::printf("sounds                %d of %d outside the suspension on their moments, largest error %.2f ms "
                "(output latency %.1f ms taken out), %d dropped in the suspension\n",
                onTime, counted, worst, latency, dropped);
}

void RecordedServerRestart(TForm1& form, NullSink& sink, const QString& folder)
{
    std::printf("== recorded: the sound server killed 3 s into a run and started again 2 s later; the run goes "
                "on\n");
    const auto noticeShown = [&form] { return form.SoundNotice && !form.SoundNotice->isHidden(); };
    const double msPerTick = 1000.0 / double(clock_source::TicksPerSecond());
    if (!sink.StartRecording())
        return;
    form.StartGymTestClick();
    const std::int64_t start = form.Beeps.ReferenceTicks();
    benchstats::WaitMs(3000);
    const std::int64_t killed = clock_source::Now();
    QProcess::execute("pulseaudio", {"--kill"});
    for (int waited = 0; waited < 200 && !noticeShown(); ++waited)
        benchstats::WaitMs(10);
    const bool noticeAtKill = noticeShown();
    const double noticeMs = double(clock_source::Now() - killed) * msPerTick;
    sink.StopRecording(); // the recorder went with the server
    benchstats::WaitMs(2000);
    QProcess::execute("pulseaudio", {"--start", "--exit-idle-time=-1", "-n", "--load=module-native-protocol-unix"});
    for (int waited = 0; waited < 50 && !ServerAnswers(); ++waited)
        benchstats::WaitMs(100);
    const std::int64_t serverBack = clock_source::Now();
    if (!ServerAnswers() || !sink.Reload() || !sink.StartRecording()) {
        std::printf("the sound server did not start again: %s\n", qPrintable(sink.Why()));
        return;
    }
    benchstats::WaitMs(3000);
    const bool noticeAfter = noticeShown();
    const bool running = form.Run.Running;
    const double runSeconds = form.Run.SecondsRun;
    const double sinceStart = double(clock_source::Now() - start) * msPerTick / 1000.0;
    if (form.Run.Running)
        form.StartGymTestClick();
    const std::vector<ClipOnset> heard = MatchClips(sink.StopRecording(), Clips(folder));
    const ClipOnset* first = FirstHeardAfter(sink, heard, serverBack, 1e9);
    const double firstMs = first ? (sink.TicksAtSample(double(first->Sample)) - double(serverBack)) * msPerTick : -1.0;
    const int sounds = first ? int(&heard.back() - first) + 1 : 0; // heard in order
    std::printf("notice                %s (%.0f ms after the kill); 3 s after the server came back %s\n",
                noticeAtKill ? "shown" : "NOT SHOWN", noticeMs, noticeAfter ? "STILL SHOWN" : "gone");
    if (firstMs < 0.0)
        std::printf("sound                 NOT BACK within 3 s of the server\n");
    else
        std::printf("sound                 back by itself: the first sound %.1f ms after the server answered, %d "
                    "sounds in 3 s\n",
                    firstMs, sounds);
    std::printf("run                   %s; laps handled %.2f s of the %.2f s since Start (none run twice)\n",
                running ? "went on" : "HAD STOPPED", runSeconds, sinceStart);
}

} // namespace recorded
