/*
 * Records the program's real sound output through a PulseAudio null sink and finds sounds in the
 * recording by their samples. NullSink loads the sink, makes it the default and keeps a discarding
 * reader on its monitor. StartRecording spawns parec into a pipe that a thread reads, timing each
 * block as it arrives. StopRecording ends that recorder and returns the samples, after which
 * TicksAtSample and TicksNearSample map a sample to the counter. MatchClips and Sounds then find
 * clip onsets and loud spans, while the load classes keep busy child processes for as long as they
 * live.
 */
#include "recorded_beeps.h"

#include "bench_stats.h"

#include "platform/clock.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so the recorder inherits this process's environment.
extern char** environ;

namespace recorded {
namespace {

// Waits while the program's events go on (the sound output is pulled on them).
void Wait(int ms)
{
    benchstats::WaitMs(ms);
}

// Waits up to 5 s for pactl. ok is true only for a normal exit with code 0. The trimmed standard
// output is returned even on failure, so it may be empty.
QString Run(const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start("pactl", args);
    const bool done = p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

// The server answers when `pactl info` succeeds.
bool ServerAnswers()
{
    bool ok = false;
    Run({"info"}, &ok);
    return ok;
}

NullSink::NullSink()
{
    if (QStandardPaths::findExecutable("pactl").isEmpty() || QStandardPaths::findExecutable("parec").isEmpty()) {
        why_ = "pactl and parec are not installed";
        return;
    }
    if (!ServerAnswers()) {
        why_ = "no PulseAudio server answers";
        return;
    }
    // Read before Reload switches the default, so the destructor restores the earlier sink and not
    // the null sink itself.
    previousDefault_ = Run({"get-default-sink"});
    ready_ = Reload();
}

bool NullSink::Reload()
{
    bool ok = false;
    // No rewinds: the monitor passes on every block the sink renders as it
    // renders it, so a block rendered again after a rewind (the server's way
    // to place frames that came late) would be recorded twice. Without them
    // the recording is what a device would have played, a late frame a hole.
    module_ = Run({"load-module", "module-null-sink", "sink_name=kv_beep_bench", "rate=" + QString::number(Rate),
                   "channels=2", "norewinds=1"},
                  &ok);
    // On failure module_ is cleared, so the destructor does not try to unload a module that never
    // loaded.
    if (!ok) {
        module_.clear();
        why_ = "the null sink cannot be loaded";
        return false;
    }
    Run({"set-default-sink", "kv_beep_bench"}, &ok);
    // module_ stays set here, so the destructor still unloads the loaded sink.
    if (!ok) {
        why_ = "the null sink cannot be made the default";
        return false;
    }
    keeper_ = std::make_unique<QProcess>();
    keeper_->setStandardOutputFile(QProcess::nullDevice());
    keeper_->start("parec", {"-d", "kv_beep_bench.monitor", "--latency-msec=5"});
    // What the sink had queued ahead before the keeper came plays out.
    Wait(2500);
    return true;
}

// Teardown runs in this order: the keeper, then any open recording, then the old default, then the
// module.
NullSink::~NullSink()
{
    if (keeper_) {
        keeper_->terminate();
        keeper_->waitForFinished(2000);
    }
    if (parec_ > 0)
        StopRecording();
    if (!previousDefault_.isEmpty())
        Run({"set-default-sink", previousDefault_});
    if (!module_.isEmpty())
        Run({"unload-module", module_});
}

bool NullSink::StartRecording()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and both original descriptors are closed in
    // the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string rate = "--rate=" + std::to_string(Rate);
    const char* args[] = {"parec",      "-d",           "kv_beep_bench.monitor", "--format=s16le",
                          rate.c_str(), "--channels=1", "--latency-msec=5",      nullptr};
    const int spawned = posix_spawnp(&parec_, "parec", &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent closes its write end first, so read() in Read sees end of file once parec exits.
    if (spawned != 0) {
        ::close(fds[0]);
        parec_ = -1;
        return false;
    }
    pipe_ = fds[0];
    bytes_.clear();
    arrivals_.clear();
    // Starts at the maximum so that the first block's estimate in Read always replaces it.
    tie_ = std::numeric_limits<double>::max();
    reader_ = std::thread([this] { Read(); });
    Wait(1000); // let the recording settle before the run starts
    return true;
}

void NullSink::Read()
{
    // The pipe is read in blocks of up to 4096 bytes. For each block, tie_ keeps the smallest
    // "arrival time minus the duration of all samples so far", so the block that arrived with the
    // least delay fixes sample 0. For example, with 1 000 000 ticks per second (about 22.68 per
    // sample), 4410 samples arriving at tick 500 000 give 400 000. bytes_, arrivals_ and tie_ are
    // written here without a lock.
    const double ticksPerSample = double(clock_source::TicksPerSecond()) / Rate;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(pipe_, block, sizeof block);
        if (got <= 0)
            return;
        const double now = double(clock_source::Now());
        bytes_.insert(bytes_.end(), block, block + got);
        tie_ = std::min(tie_, now - double(bytes_.size() / 2) * ticksPerSample);
        arrivals_.emplace_back(std::int64_t(bytes_.size() / 2), now);
    }
}

std::vector<std::int16_t> NullSink::StopRecording()
{
    // The recorder is signalled and reaped before the join, because the reader thread only ends at
    // end of file.
    Wait(1500); // the last beep through the buffers of sink and recorder
    ::kill(parec_, SIGTERM);
    ::waitpid(parec_, nullptr, 0);
    parec_ = -1;
    if (reader_.joinable())
        reader_.join();
    ::close(pipe_);
    pipe_ = -1;
    // A trailing odd byte is dropped. The bytes are copied as host-order int16, and the recorder
    // was asked for s16le.
    std::vector<std::int16_t> samples(bytes_.size() / 2);
    std::memcpy(samples.data(), bytes_.data(), samples.size() * 2);
    return samples;
}

double NullSink::TicksNearSample(double sample) const
{
    // Only arrivals whose sample count lies from sample up to half a second (22050 samples) past
    // it are used. Each one is projected back to sample, and the earliest result is kept. With no
    // such arrival, it falls back to the whole-recording tie.
    const double ticksPerSample = double(clock_source::TicksPerSecond()) / Rate;
    double tie = std::numeric_limits<double>::max();
    for (const auto& [end, ticks] : arrivals_) {
        if (double(end) >= sample && double(end) <= sample + Rate / 2)
            tie = std::min(tie, ticks - (double(end) - sample) * ticksPerSample);
    }
    return tie < std::numeric_limits<double>::max() ? tie : TicksAtSample(sample);
}

double NullSink::TicksAtSample(double sample) const
{
    // Linear from sample 0's tie at the nominal Rate, so drift in the sink's clock is not
    // followed.
    return tie_ + sample * double(clock_source::TicksPerSecond()) / Rate;
}

CpuHog::CpuHog(int processes)
{
    for (int i = 0; i < processes; ++i) {
        auto hog = std::make_unique<QProcess>();
        // Each child is an endless shell loop. A failed start is not checked, and the process is
        // kept anyway.
        hog->start("sh", {"-c", "while :; do :; done"});
        hog->waitForStarted(2000);
        hogs_.push_back(std::move(hog));
    }
}

CpuHog::~CpuHog()
{
    for (auto& hog : hogs_) {
        // Each hog is killed and waited for up to 2 s.
        hog->kill();
        hog->waitForFinished(2000);
    }
}

DiskHog::DiskHog() : dd_(std::make_unique<QProcess>()), file_(QDir::current().filePath("kv_bench_dd.tmp"))
{
    // The file sits in the current directory. Each dd writes 200 MB and syncs it before the shell
    // loop starts the next.
    dd_->start("sh", {"-c", QString("while :; do dd if=/dev/zero of='%1' bs=1M count=200 conv=fdatasync "
                                    "2>/dev/null; done")
                                .arg(file_)});
    dd_->waitForStarted(2000);
}

DiskHog::~DiskHog()
{
    dd_->kill();
    dd_->waitForFinished(2000);
    // The dd under way ends with its 200 MB; its file is gone already.
    QFile::remove(file_);
}

const char* LoadName(Load load)
{
    switch (load) {
    case Load::TwoHogs:
        return "beside 2 CPU hogs";
    case Load::TwoHogsAndDd:
        return "beside 2 CPU hogs and dd";
    case Load::Dd:
        return "beside dd";
    case Load::None:
        // None and any value outside the enum both fall through to the text below.
        break;
    }
    return "the machine as it is";
}

LoadInPlace::LoadInPlace(Load load)
{
    // TwoHogsAndDd matches both conditions and gets both loads; None gets neither.
    if (load == Load::TwoHogs || load == Load::TwoHogsAndDd)
        hogs_ = std::make_unique<CpuHog>(2);
    if (load == Load::Dd || load == Load::TwoHogsAndDd)
        disk_ = std::make_unique<DiskHog>();
}

std::vector<ClipOnset> MatchClips(const std::vector<std::int16_t>& samples,
                                  const std::vector<std::vector<float>>& clips, double minScore)
{
    // Where sound begins after 30 ms below -50 dBFS: only a place to look.
    constexpr int Quiet = 104;
    // 44 samples per block, since Rate / 1000 truncates; this is just under 1 ms. Quiet at 104 of
    // 32768 is about -50 dBFS.
    const std::size_t block = Rate / 1000;
    std::vector<std::int64_t> candidates;
    // Starts at 30, so a sound at the very start of the recording is also a candidate.
    int quietBlocks = 30;
    for (std::size_t start = 0; start + block < samples.size(); start += block) {
        bool loud = false;
        for (std::size_t i = start; i < start + block; ++i)
            loud = loud || std::abs(int(samples[i])) >= Quiet;
        if (loud && quietBlocks >= 30)
            candidates.push_back(std::int64_t(start));
        quietBlocks = loud ? 0 : quietBlocks + 1;
    }
    std::vector<ClipOnset> found;
    // 220 samples, about 5 ms on either side of the candidate.
    const std::int64_t reach = Rate / 200;
    std::vector<double> clipEnergy;
    std::size_t longest = 0;
    for (const std::vector<float>& clip : clips) {
        // Only the first second (Rate samples) of each clip is matched. Its energy is taken once
        // here for the normalisation.
        const std::size_t n = std::min<std::size_t>(clip.size(), Rate);
        double energy = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            energy += double(clip[i]) * clip[i];
        clipEnergy.push_back(energy);
        longest = std::max(longest, n);
    }
    for (std::int64_t candidate : candidates) {
        // What sounds from here on, as the clips found are taken out of it
        // one by one: the best match first, then the others in what is left,
        // so a sound that starts under another (a cue under a beep) is told
        // by its own samples.
        const std::int64_t from = std::max<std::int64_t>(0, candidate - reach);
        // The window runs from reach before the candidate to reach plus the longest clip after it,
        // clipped to the recording.
        const auto to = std::min<std::int64_t>(std::int64_t(samples.size()), candidate + reach + std::int64_t(longest));
        std::vector<double> left(std::size_t(std::max<std::int64_t>(0, to - from)));
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = samples[std::size_t(from) + i] / 32768.0;
        std::vector<bool> taken(clips.size(), false);
        for (;;) {
            ClipOnset best{-1, -1, 0.0};
            for (std::size_t c = 0; c < clips.size(); ++c) {
                if (taken[c])
                    continue;
                // The whole clip: each tone of the stage beep is told by
                // the tones around it.
                const std::vector<float>& clip = clips[c];
                const auto n = std::int64_t(std::min<std::size_t>(clip.size(), Rate));
                for (std::int64_t at = from; at <= candidate + reach; ++at) {
                    // Near the end of the window a clip that no longer fits is not tried at
                    // further offsets.
                    if (at + n > to)
                        break;
                    const double* r = left.data() + (at - from);
                    double dot = 0.0, energy = 0.0;
                    for (std::int64_t i = 0; i < n; ++i) {
                        dot += r[i] * clip[std::size_t(i)];
                        energy += r[i] * r[i];
                    }
                    // This is the normalised correlation. It is 1 for the clip's exact shape at
                    // any gain, and 0 where the window is silent.
                    const double score = energy > 0.0 ? dot / std::sqrt(energy * clipEnergy[c]) : 0.0;
                    if (score > best.Score)
                        best = {int(c), at, score};
                }
            }
            // Each clip is found at most once per candidate. The search ends when the best
            // remaining score is below minScore.
            if (best.Clip < 0 || best.Score < minScore)
                break;
            found.push_back(best);
            taken[std::size_t(best.Clip)] = true;
            const std::vector<float>& clip = clips[std::size_t(best.Clip)];
            const auto n = std::int64_t(std::min<std::size_t>(clip.size(), Rate));
            double* r = left.data() + (best.Sample - from);
            double dot = 0.0;
            for (std::int64_t i = 0; i < n; ++i)
                dot += r[i] * clip[std::size_t(i)];
            // The least-squares gain of the clip in the residual. Subtracting the scaled clip
            // leaves the other sounds for the next pass.
            const double gain = dot / clipEnergy[std::size_t(best.Clip)];
            for (std::int64_t i = 0; i < n; ++i)
                r[i] -= gain * clip[std::size_t(i)];
        }
    }
    // The onsets are merged over all candidates and ordered by sample.
    std::sort(found.begin(), found.end(), [](const ClipOnset& x, const ClipOnset& y) { return x.Sample < y.Sample; });
    return found;
}

std::vector<double> Onsets(const std::vector<std::int16_t>& samples, const std::vector<float>& clip)
{
    std::vector<double> onsets;
    for (const ClipOnset& onset : MatchClips(samples, {clip}))
        onsets.push_back(double(onset.Sample) / Rate);
    return onsets;
}

std::vector<HeardSound> Sounds(const std::vector<std::int16_t>& samples)
{
    // Samples under Floor are skipped entirely. gap is 4410 samples (100 ms): for example, loud
    // samples at 1000 and 5000 make one sound, and a next one at 10000 starts another.
    constexpr int Floor = 328; // -40 dBFS
    const std::size_t gap = Rate / 10;
    std::vector<HeardSound> found;
    std::size_t start = 0, last = 0;
    int peak = 0;
    bool open = false;
    const auto close = [&] {
        // Length counts from start to last inclusive. peak is at least 1, so the log stays finite.
        found.push_back({double(start) / Rate, double(last + 1 - start) / Rate,
                         20.0 * std::log10(double(std::max(peak, 1)) / 32768.0)});
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int level = std::abs(int(samples[i]));
        if (level < Floor)
            continue;
        if (open && i - last > gap) {
            close();
            open = false;
        }
        if (!open) {
            open = true;
            start = i;
            peak = 0;
        }
        last = i;
        peak = std::max(peak, level);
    }
    if (open)
        close();
    return found;
}

} // namespace recorded
