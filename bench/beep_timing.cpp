// How exactly the beeps come, and what a run costs.
//
// Runs the real main window offscreen with its real timers and handlers (and
// the frame loop), sounds replaced by the recording fake, in a temporary
// program folder:
//   1. short laps: the standard lap times divided by 30 (0.30 s down to
//      0.13 s), stages 1 to 20, about 240 beeps. Every beep's moment (the
//      counter reading the beep handler takes first) is compared with its
//      ideal moment, Start plus the sum of the lap times since; prints mean,
//      p99 and max of the error and the drift at the last beep.
//   2. standard laps: stage 1 of the standard test (9 s laps) for a while;
//      prints the process's CPU time as a share of one core.
//
//   3. recorded (--recorded): where a PulseAudio server with pactl and parec
//      is present, the real sound output plays into a null sink whose monitor
//      is recorded during a run of laps a tenth of the standard ones (0.9 s
//      down to 0.4 s), once as it is and once beside a CPU hog on every
//      core. The beep onsets found in the recording are compared with Start
//      plus the exact sum of lap times; prints the spread once the constant
//      latency is taken out. Then a listening check: a stage beep, a lap
//      beep into a rest with its voice cue, the exit cue, the signal to run
//      and the fallback tone, each with its length and peak as recorded.
//
//   4. gym display (--gym): the standard laps again with the gym display open
//      at 1920 x 1080 (under Xvfb, or offscreen); prints the CPU share, to be
//      compared with that of 2.
//
//   beep_timing [--standard-seconds N] [--every] [--gym]   (default 60)
//      Last, the spoken levels (see VoiceCheck); --voice-only runs only them.
//
//      The recorded runs also take the program stopped mid-run, the sink
//      suspended mid-run, a programme with rests, click-to-sound latency
//      and, last, the sound server killed and started again (a bare server
//      with the null sink: run it on a server of your own).
//
//   beep_timing --recorded [--recorded-seconds N] [--sounds-only] [--voice-only] [--latency-only]
//               [--suspension-only] [--restart-only] [--whole-only] [--breaks-only] [--load none|hogs|dd|both]
//      (default 60 s; --whole-only: every sound checked over its whole length,
//      beside each load in turn, or the one --load names; laps a tenth of
//      the standard ones, or the standard ones with --real-laps)

#include "bench_stats.h"
#include "cpu_time.h"
#include "definitions/programme.h"
#include "gym/gym_display_window.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "recorded_beeps.h"
#include "recorded_sounds.h"
#include "run/voice_schedule.h"
#include "shell/main_window.h"
#include "sound/sound_decoder.h"
#include "sound/sound_player.h"
#include "support/sound_recorder.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

double CpuSeconds()
{
    return benchclock::ProcessCpuSeconds();
}

double WallSeconds()
{
    return double(clock_source::Now()) * 1e-9;
}

struct Figures {
    std::vector<double> ErrorsMs;         // signed, beep moment minus ideal moment
    std::vector<std::int64_t> IdealTicks; // Start, then each beep's ideal moment
    double CpuShare = 0.0;
    double WallSeconds = 0.0;
};

// Runs until the run ends by itself or maxSeconds have passed.
Figures Run(TForm1& form, double maxSeconds)
{
    Figures figures;
    std::int64_t ideal = 0;
    int stageOfLap = 0;
    const QMetaObject::Connection probe = QObject::connect(form.BeepTimer, &QTimer::timeout, &form, [&] {
        // Runs right after the beep handler, which took LastBeepCount first.
        ideal += std::llround(double(form.Schedule.LapTime[std::size_t(stageOfLap)]) * 1e9);
        figures.ErrorsMs.push_back(double(form.Run.LastBeepCount - ideal) * 1e-6);
        figures.IdealTicks.push_back(ideal);
        stageOfLap = form.Run.Stage;
    });

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!form.Run.Running)
            loop.quit();
    });
    QTimer::singleShot(int(maxSeconds * 1000), &loop, &QEventLoop::quit);
    poll.start(200);

    const double cpu0 = CpuSeconds();
    const double wall0 = WallSeconds();
    form.StartGymTestClick();
    ideal = form.Beeps.ReferenceTicks();
    figures.IdealTicks.push_back(ideal);
    stageOfLap = form.Run.Stage;
    loop.exec();
    figures.WallSeconds = WallSeconds() - wall0;
    figures.CpuShare = (CpuSeconds() - cpu0) / figures.WallSeconds;
    if (form.Run.Running)
        form.StartGymTestClick();
    QObject::disconnect(probe);
    return figures;
}

void PrintErrors(const Figures& f)
{
    std::vector<double> magnitudes;
    double sum = 0.0;
    for (double e : f.ErrorsMs) {
        magnitudes.push_back(std::fabs(e));
        sum += e;
    }
    std::sort(magnitudes.begin(), magnitudes.end());
    const std::size_t n = magnitudes.size();
    if (n == 0) {
        std::printf("no beeps\n");
        return;
    }
    const double p99 = benchstats::SortedPercentile99(magnitudes);
    std::printf("beeps                 %zu in %.1f s\n", n, f.WallSeconds);
    std::printf("error per beep (ms)   mean %+.3f   mean |e| %.3f   p99 |e| %.3f   max |e| %.3f\n", sum / double(n),
                std::accumulate(magnitudes.begin(), magnitudes.end(), 0.0) / double(n), p99, magnitudes.back());
    std::printf("drift at last beep    %+.3f ms\n", f.ErrorsMs.back());
}

double Percentile99(std::vector<double> magnitudes)
{
    std::sort(magnitudes.begin(), magnitudes.end());
    return benchstats::SortedPercentile99(magnitudes);
}

// The beeps heard in the recording against Start plus the lap times since.
void PrintRecorded(const Figures& f, const std::vector<double>& heard, bool printEvery)
{
    const std::size_t expected = f.IdealTicks.size();
    std::printf("beeps                 %zu expected (the start signal and %zu laps), %zu heard\n", expected,
                expected - 1, heard.size());
    const std::size_t n = std::min(expected, heard.size());
    if (n < 2)
        return;
    std::vector<double> errors;
    for (std::size_t k = 0; k < n; ++k) {
        const double idealMs = double(f.IdealTicks[k] - f.IdealTicks[0]) * 1e-6;
        errors.push_back((heard[k] - heard[0]) * 1000.0 - idealMs);
    }
    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    const double latency = sorted[n / 2]; // the constant part, taken out
    std::vector<double> spread;
    for (double e : errors)
        spread.push_back(std::fabs(e - latency));
    std::printf("against the start     min %+.3f ms  max %+.3f ms  at the last beep %+.3f ms\n", sorted.front(),
                sorted.back(), errors.back());
    std::printf("spread (latency out)  p99 |e| %.3f ms   max |e| %.3f ms\n", Percentile99(spread),
                *std::max_element(spread.begin(), spread.end()));
    if (printEvery) {
        for (std::size_t k = 0; k < n; ++k)
            std::printf("  beep %3zu at %8.3f s  %+.3f ms\n", k, heard[k], errors[k]);
    }
}

// Waits while the program runs.
void Wait(double seconds)
{
    benchstats::WaitMs(int(seconds * 1000));
}

// Every kind of sound once, recorded: stage 1 of two laps with the stage
// beep on, a third lap into a rest of 4 s (beep and "rest" cue together),
// the exit cue 1.5 s later, the signal to run at its end, then the tone.
void ListenCheck(TForm1& form, recorded::NullSink& sink)
{
    std::printf("== listening: stage beep, lap beep with the rest cue, exit cue, signal to run, fallback tone\n");
    const ScriptSettings settings = form.Settings;
    const TestProgramme programme = form.Programme;
    form.Settings.StageBeep = true;
    form.Settings.StageLaps[1] = 2;
    SetDefaultProgramme(form.Programme);
    const ProgrammeStep steps[] = {{'R', 3}, {'P', 4}, {'R', 50}};
    for (std::size_t i = 0; i < std::size(steps); ++i)
        form.Programme.Steps[i] = steps[i];
    if (!sink.StartRecording())
        return;
    form.StartGymTestClick();
    Wait(3 * 0.9 + 4.0 + 0.4);
    form.StartGymTestClick();
    Wait(0.6);
    FallbackTone();
    Wait(0.5);
    for (const recorded::HeardSound& heard : recorded::Sounds(sink.StopRecording()))
        std::printf("  at %7.3f s   %6.1f ms long   peak %6.2f dBFS\n", heard.Start, heard.Length * 1000.0,
                    heard.PeakDb);
    form.Settings = settings;
    form.Programme = programme;
}

// Where clip starts in the recording, within radius samples of expected: the
// lag of the highest correlation of the clip's first 0.3 s with the recording.
std::int64_t FindClip(const std::vector<std::int16_t>& recording, const SoundClip& clip, std::int64_t expected,
                      std::int64_t radius)
{
    const std::int64_t length = std::min<std::int64_t>(clip.Frames(), recorded::Rate * 3 / 10);
    std::int64_t best = expected;
    double bestScore = -1e300;
    for (std::int64_t lag = expected - radius; lag <= expected + radius; ++lag) {
        if (lag < 0 || lag + length > std::int64_t(recording.size()))
            continue;
        double dot = 0.0;
        double energy = 1e-9;
        for (std::int64_t i = 0; i < length; ++i) {
            const double r = double(recording[std::size_t(lag + i)]);
            dot += r * double(clip.Samples[std::size_t(i)]);
            energy += r * r;
        }
        const double score = dot / std::sqrt(energy);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

// The spoken levels, recorded: two laps a stage at half the standard lap
// times, so a level is said every second beep. Every clip is found in the
// recording by its own shape; its start is compared with its placement (the
// stage beep's moment plus the stage beep's length), its end with the next
// beep, and the lap beeps with their moments.
void VoiceCheck(TForm1& form, recorded::NullSink& sink, double seconds)
{
    std::printf("== recorded, spoken levels: two laps a stage, half the standard lap times\n");
    const ScriptSettings settings = form.Settings;
    const StageSchedule standard = form.Schedule;
    form.Settings.SpeakLevels = true;
    form.Settings.StageBeep = true;
    for (int s = 1; s < StageCount; ++s) {
        form.Settings.StageLaps[std::size_t(s)] = 2;
        form.Schedule.LapTime[std::size_t(s)] = standard.LapTime[std::size_t(s)] / 2.0f;
    }
    const SoundFormat mono{recorded::Rate, 1};
    const QString folder = form.ProgramFolder;
    const SoundClipPtr beep = sound_decoder::DecodeFile(folder + "Beep.wav", mono);
    const SoundClipPtr beep3 = sound_decoder::DecodeFile(folder + "Beep3.wav", mono);
    if (!sink.StartRecording()) {
        std::printf("parec does not record\n");
        return;
    }
    const Figures figures = Run(form, seconds);
    const std::vector<std::int16_t> recording = sink.StopRecording();
    form.Settings = settings;
    form.Schedule = standard;
    const std::vector<double> onsets = recorded::Onsets(recording, beep->Samples);
    if (onsets.empty() || figures.IdealTicks.size() < 3) {
        std::printf("nothing heard\n");
        return;
    }
    auto samplesOf = [&](std::int64_t ticks) {
        return std::llround(double(ticks - figures.IdealTicks[0]) * 1e-9 * recorded::Rate);
    };
    const std::int64_t anchor =
        FindClip(recording, *beep, std::llround(onsets[0] * recorded::Rate), recorded::Rate / 50);
    // Lap beeps: beep k (k >= 1) ends a stage when k is even.
    std::vector<double> beepErrors;
    std::vector<std::int64_t> beepsFound{anchor};
    for (std::size_t k = 1; k < figures.IdealTicks.size(); ++k) {
        const std::int64_t expected = anchor + samplesOf(figures.IdealTicks[k]);
        const std::int64_t found = FindClip(recording, k % 2 == 0 ? *beep3 : *beep, expected, recorded::Rate / 100);
        beepsFound.push_back(found);
        beepErrors.push_back(double(found - expected) * 1000.0 / recorded::Rate);
    }
    std::vector<double> beepSpread;
    for (const double e : beepErrors)
        beepSpread.push_back(std::fabs(e));
    std::printf("lap beeps             %zu, against the start signal: p99 |e| %.3f ms  max |e| %.3f ms\n",
                beepErrors.size(), Percentile99(beepSpread), *std::max_element(beepSpread.begin(), beepSpread.end()));
    int said = 0;
    int late = 0;
    int overlapping = 0;
    double worst = 0.0;
    for (std::size_t k = 2; k + 1 < figures.IdealTicks.size(); k += 2) {
        const int level = int(k / 2) + 1;
        const SoundClipPtr clip =
            sound_decoder::DecodeFile(folder + QString::fromStdString(VoiceClipName(VoiceCue::Level, level)), mono);
        const std::int64_t placed = anchor + samplesOf(figures.IdealTicks[k]) + beep3->Frames();
        const std::int64_t found = FindClip(recording, *clip, placed, recorded::Rate / 50);
        const double errorMs = double(found - placed) * 1000.0 / recorded::Rate;
        const std::int64_t clearance = beepsFound[k + 1] - (found + clip->Frames());
        ++said;
        worst = std::max(worst, std::fabs(errorMs));
        late += std::fabs(errorMs) > 1.0;
        overlapping += clearance < recorded::Rate / 10;
        std::printf("  Level %2d  %+.3f ms from its placement, ends %.0f ms before the next beep\n", level, errorMs,
                    double(clearance) * 1000.0 / recorded::Rate);
    }
    std::printf("spoken levels         %d, worst %.3f ms from the placement; %d beyond 1 ms, %d within 100 ms "
                "of the next beep\n",
                said, worst, late, overlapping);
}

// Runs the recorded mode: real sound into a null sink, twice.
int RecordedMode(TForm1& form, recorded::NullSink& sink, double seconds, bool printEvery, bool soundsOnly,
                 bool voiceOnly, bool latencyOnly, bool suspensionOnly, bool restartOnly, bool wholeOnly, bool realLaps,
                 bool breaksOnly, const std::vector<recorded::Load>& loads)
{
    if (voiceOnly) {
        VoiceCheck(form, sink, seconds);
        return 0;
    }
    if (breaksOnly) {
        recorded::RecordedSpokenBreaks(form, sink, form.ProgramFolder);
        return 0;
    }
    const StageSchedule standard = form.Schedule;
    if (!realLaps)
        for (int s = 0; s < StageCount; ++s)
            form.Schedule.LapTime[std::size_t(s)] = standard.LapTime[std::size_t(s)] / 10.0f;
    if (suspensionOnly) {
        recorded::RecordedSinkSuspension(form, sink, form.ProgramFolder, 2.0);
        return 0;
    }
    if (restartOnly) {
        recorded::RecordedServerRestart(form, sink, form.ProgramFolder);
        return 0;
    }
    if (wholeOnly) {
        for (recorded::Load load : loads)
            recorded::RecordedWholeSounds(form, sink, form.ProgramFolder, seconds, load, printEvery);
        return 0;
    }
    for (recorded::Load load : loads)
        recorded::RecordedLatency(form, sink, form.ProgramFolder, latencyOnly ? 20 : 6, load);
    if (latencyOnly)
        return 0;
    for (recorded::Load load : loads)
        recorded::RecordedWholeSounds(form, sink, form.ProgramFolder, seconds, load, printEvery);
    for (bool hog : {false, true}) {
        if (soundsOnly)
            break;
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        std::printf("== recorded, laps a tenth of the standard%s\n",
                    hog ? qPrintable(QString(", beside a CPU hog on each of %1 cores").arg(cores)) : "");
        std::optional<recorded::CpuHog> hogs;
        if (hog)
            hogs.emplace(cores);
        if (!sink.StartRecording()) {
            std::printf("parec does not record\n");
            return 1;
        }
        const Figures figures = Run(form, seconds);
        hogs.reset();
        // Every lap beep and stage beep, found by matching its clip.
        const std::vector<std::int16_t> samples = sink.StopRecording();
        std::vector<double> heard;
        for (const char* name : {"Beep.wav", "Beep3.wav"}) {
            const auto clip = sound_decoder::DecodeFile(form.ProgramFolder + name, {recorded::Rate, 1});
            for (double at : recorded::Onsets(samples, clip->Samples))
                heard.push_back(at);
        }
        std::sort(heard.begin(), heard.end());
        PrintRecorded(figures, heard, printEvery);
        std::printf("CPU                   %.2f %% of one core (the program, sound stream included)\n",
                    100.0 * figures.CpuShare);
    }
    recorded::RecordedStall(form, sink, form.ProgramFolder, 2.0);
    recorded::RecordedStall(form, sink, form.ProgramFolder, 0.253);
    recorded::RecordedSinkSuspension(form, sink, form.ProgramFolder, 2.0);
    recorded::RecordedProgramme(form, sink, form.ProgramFolder);
    recorded::RecordedSpokenBreaks(form, sink, form.ProgramFolder);
    ListenCheck(form, sink);
    form.Schedule = standard;
    VoiceCheck(form, sink, seconds);
    // Last: the server is started afresh, as a bare one with the null sink.
    recorded::RecordedServerRestart(form, sink, form.ProgramFolder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    double standardSeconds = 60.0;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--standard-seconds"));
    if (at > 0 && at + 1 < args.size())
        standardSeconds = args[at + 1].toDouble();
    const bool printEvery = args.contains("--every");
    const bool recordedRun = args.contains("--recorded");
    double recordedSeconds = 60.0;
    if (const int r = int(args.indexOf("--recorded-seconds")); r > 0 && r + 1 < args.size())
        recordedSeconds = args[r + 1].toDouble();

    // A program folder of the shipped files.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Korvalindesset/";
    QDir().mkpath(folder);
    for (const QString& name : QDir(KV_ASSETS_DIR).entryList(QDir::Files))
        QFile::copy(QString(KV_ASSETS_DIR) + "/" + name, folder + name);
    const programfolder::FolderFake programFolder(folder);
    msgbox::BoxFake boxes;
    shell::OpenerFake opener;
    if (recordedRun) {
        recorded::NullSink sink;
        if (!sink.Ready()) {
            std::printf("recorded mode skipped: %s\n", qPrintable(sink.Why()));
            return 0;
        }
        std::unique_ptr<TForm1> form(CreateApplicationWindows().Form1);
        form->FormActivate();
        form->show();
        Wait(3.0); // as after start-up: the stream is running when the coach clicks Start
        std::vector<recorded::Load> loads{recorded::Load::None, recorded::Load::TwoHogs, recorded::Load::Dd,
                                          recorded::Load::TwoHogsAndDd};
        if (const int l = int(args.indexOf("--load")); l > 0 && l + 1 < args.size()) {
            const QString name = args[l + 1];
            loads = {name == "hogs"   ? recorded::Load::TwoHogs
                     : name == "dd"   ? recorded::Load::Dd
                     : name == "both" ? recorded::Load::TwoHogsAndDd
                                      : recorded::Load::None};
        }
        const int result = RecordedMode(
            *form, sink, recordedSeconds, printEvery, args.contains("--sounds-only"), args.contains("--voice-only"),
            args.contains("--latency-only"), args.contains("--suspension-only"), args.contains("--restart-only"),
            args.contains("--whole-only"), args.contains("--real-laps"), args.contains("--breaks-only"), loads);
        form.reset();
        return result;
    }
    SoundRecorder sounds;

    std::unique_ptr<TForm1> form(CreateApplicationWindows().Form1);
    form->FormActivate();
    form->show();
    const StageSchedule standard = form->Schedule;

    std::printf("== short laps: standard lap times / 30, stages 1 to 20\n");
    for (int s = 0; s < StageCount; ++s)
        form->Schedule.LapTime[std::size_t(s)] = standard.LapTime[std::size_t(s)] / 30.0f;
    Figures shortLaps = Run(*form, 600.0);
    PrintErrors(shortLaps);
    if (printEvery) {
        for (std::size_t i = 0; i < shortLaps.ErrorsMs.size(); ++i)
            std::printf("  beep %3zu  %+.3f ms\n", i + 1, shortLaps.ErrorsMs[i]);
    }
    std::printf("CPU                   %.2f %% of one core\n", 100.0 * shortLaps.CpuShare);

    std::printf("== standard laps: stage 1 (9 s laps) for %.0f s\n", standardSeconds);
    form->Schedule = standard;
    Figures standardLaps = Run(*form, standardSeconds);
    PrintErrors(standardLaps);
    std::printf("CPU                   %.2f %% of one core\n", 100.0 * standardLaps.CpuShare);
    if (args.contains("--gym")) {
        std::printf("== standard laps with the gym display open at 1920 x 1080 for %.0f s\n", standardSeconds);
        form->GymDisplay1Click();
        form->GymDisplay->resize(1920, 1080);
        Wait(1.0);
        Figures withGym = Run(*form, standardSeconds);
        PrintErrors(withGym);
        std::printf("CPU                   %.2f %% of one core (%+.2f %% for the gym display)\n",
                    100.0 * withGym.CpuShare, 100.0 * (withGym.CpuShare - standardLaps.CpuShare));
        form->GymDisplay->close();
    }
    std::printf("recorded sounds       %zu\n", sounds.Events.size());
    form.reset();
    return 0;
}
