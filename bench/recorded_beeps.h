#pragma once
// The recorded mode of beep_timing: the program's real sound output goes to
// a PulseAudio null sink whose monitor parec records, and the beeps are found
// in the recording and compared with their ideal moments.

#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace recorded {

inline constexpr int Rate = 44100;

// Whether a PulseAudio server answers pactl.
bool ServerAnswers();

// A null sink made the default output for as long as it lives; the previous
// default comes back after. Ready() is false where there is no PulseAudio
// server or no pactl/parec.
class NullSink {
public:
    NullSink();
    ~NullSink();
    bool Ready() const { return ready_; }
    const QString& Why() const { return why_; }
    // Loads the sink again and makes it the default, after the sound
    // server was started afresh.
    bool Reload();
    // Starts recording the sink's monitor (mono, 16 bit, Rate).
    bool StartRecording();
    // Stops recording and returns the samples.
    std::vector<std::int16_t> StopRecording();
    // The counter reading at which sample (of the last recording) left the
    // sink: each block the recorder hands over is timed as it arrives, and
    // the block that came soonest after its last sample ties the recording
    // to the counter (within the recorder's few milliseconds of latency).
    double TicksAtSample(double sample) const;
    // The same, tied by the blocks of the half second after sample alone: it
    // holds across a pause of the recording (a suspended sink records nothing).
    double TicksNearSample(double sample) const;

private:
    bool ready_ = false;
    QString why_;
    QString module_;
    QString previousDefault_;
    // A second recorder that runs as long as the sink is loaded: a sink with
    // no client queues two seconds ahead and holds a new stream's first
    // write until they have played. The program drops what such a hold
    // costs; the runs measure the sound as on a sink that is listened to.
    std::unique_ptr<QProcess> keeper_;
    void Read();
    pid_t parec_ = -1;
    int pipe_ = -1;
    std::thread reader_;
    std::vector<std::int16_t> samples_;
    std::vector<char> bytes_;
    double tie_ = 0.0;                                      // counter reading of sample 0
    std::vector<std::pair<std::int64_t, double>> arrivals_; // samples so far, counter reading
};

// Busy loops in child processes, one per core, while it lives.
class CpuHog {
public:
    explicit CpuHog(int processes);
    ~CpuHog();

private:
    std::vector<std::unique_ptr<QProcess>> hogs_;
};

// dd writing 200 MB and syncing it, over and over, in the current folder,
// while it lives (its file goes with it).
class DiskHog {
public:
    DiskHog();
    ~DiskHog();

private:
    std::unique_ptr<QProcess> dd_;
    QString file_;
};

// The load a recorded run is taken beside.
enum class Load { None, TwoHogs, TwoHogsAndDd, Dd };
const char* LoadName(Load load);
// The load in place while it lives.
class LoadInPlace {
public:
    explicit LoadInPlace(Load load);

private:
    std::unique_ptr<CpuHog> hogs_;
    std::unique_ptr<DiskHog> disk_;
};

// Where each of the clips starts in the recording, in samples, found by
// matching the clip as the mixer renders it (mono, at Rate): where something
// begins to sound after a quiet spell, the clip is slid over the recording
// within 5 ms and the place where it matches best (normalised correlation
// above minScore) is its onset. Sounds that start together are each found.
struct ClipOnset {
    int Clip = 0; // index into clips
    std::int64_t Sample = 0;
    double Score = 0.0; // 1: the very samples
};
std::vector<ClipOnset> MatchClips(const std::vector<std::int16_t>& samples,
                                  const std::vector<std::vector<float>>& clips, double minScore = 0.7);
// The onsets of one clip, in seconds from the start of the recording.
std::vector<double> Onsets(const std::vector<std::int16_t>& samples, const std::vector<float>& clip);

// A sound heard in the recording: from the first to the last sample above
// -40 dBFS, with no more than 100 ms below it in between.
struct HeardSound {
    double Start = 0.0;    // seconds from the start of the recording
    double Length = 0.0;   // seconds
    double PeakDb = -99.0; // dBFS
};
std::vector<HeardSound> Sounds(const std::vector<std::int16_t>& samples);

} // namespace recorded
