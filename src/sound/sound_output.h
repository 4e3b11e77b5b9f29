#pragma once
// The program's one sound stream, pulling every block from the mixer (silence
// when nothing sounds), with a short queue so a sound placed now is heard
// soon: on Linux written to the sound server through libpulse
// (pulse_stream.h), elsewhere a QAudioSink. The stream runs on a thread of its
// own, so a busy user-interface thread never leaves it without sound to play.
// Holds every sound read, once, in the output's format.
//
// The stream is opened at the first use and again whenever it is asked to
// work after it failed (the sound server went away, or there was none at
// start-up): when the stream reports an error, at every Start, pause and
// resume, and every RetrySeconds while a run is active. A stream opened
// again during a run keeps the run's timeline: every sound stays on the
// moment the run's Start set. It is suspended while no run is active and
// nothing sounds, and woken by the next sound placed. Without a working
// stream the program runs silently and says so (sound_status.h).

#include "platform/scoped_fake.h"
#include "sound/sound_bank.h"
#include "sound/sound_format.h"
#include "sound/sound_mixer.h"
#include "sound/sound_timeline.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PulseStream;
class QThread;
class QTimer;
class SoundStream;

class SoundOutput : public QObject {
public:
    // What Qt's sink holds ahead of what is heard, where it is used. Qt's
    // PulseAudio sink (6.4) stops pulling after its first block when asked
    // for less than about 55 ms; at 60 ms a loaded machine let it run dry and
    // sounds came off their samples, at 150 ms every sound kept its sample.
    static constexpr double BufferSeconds = 0.15;
    // Sounds placed "now" go this far past the frames the output may have
    // rendered, so each still finds its frame ahead when it is handed in.
    static constexpr double PlacingLeadSeconds = 0.005;
    // Idle this long with no run active, the stream is suspended.
    static constexpr double IdleSeconds = 1.0;
    // While a run is active and the stream does not work, it is opened
    // afresh this often.
    static constexpr double RetrySeconds = 0.5;
    // A stream woken from rest is waited for this long at most.
    static constexpr double WakeSeconds = 0.2;
    // The device's clock runs apart from the counter (by up to a few hundred
    // ppm): once the run's timeline has moved this far from the stream
    // clock since it was last tied, it is tied to it again, at most every
    // RetieEverySeconds. Above the stream clock's own jitter on a loaded
    // machine (up to about 6 ms seen), so a steady device is never followed
    // back and forth.
    static constexpr double DriftToleranceSeconds = 0.008;
    static constexpr double RetieEverySeconds = 2.0;

    // The program's output, opened on first use; lives until the program ends.
    static SoundOutput& Instance();
    ~SoundOutput() override;

    // The stream is open and has reported no error.
    bool Available() const { return working_; }
    SoundMixer& Mixer() { return *mixer_; }
    StreamClock& Clock() { return *clock_; }
    bool RunActive() const { return runActive_; }

    // Opens the stream afresh unless it works; true when it works then.
    bool Reopen();
    // A run is active (the stream is never suspended then) or not.
    void SetRunActive(bool active);
    // Wakes a stream at rest without waiting for it (a run is about to
    // start): by the time the run anchors its timeline it is likely awake.
    void Rouse();
    // For the trace: the stream's queue and the writer's priority.
    std::string StreamTrace() const;

    // The sound at path (its name matched regardless of case), read on its
    // first use and kept. Throws IoError when it was refused.
    SoundClipPtr Clip(const QString& path);

    // A period of beeps starts at counter reading ticks (about now): the
    // sounds handed in for it are placed from here, exactly.
    void Anchor(std::int64_t ticks);
    // The period goes on from counter reading ticks on the same timeline,
    // unless the output has moved from it by more than 20 ms (its clock runs
    // apart from the counter); then it is anchored afresh.
    void Continue(std::int64_t ticks);
    // The frame of counter reading ticks in the period anchored last.
    std::int64_t FrameAt(std::int64_t ticks);
    // The frame of a sound started now; it comes as late as any sound handed
    // in for this moment.
    std::int64_t FrameNow();
    // From a sound placed now to its being heard.
    std::int64_t LatencyTicks() const { return clock_->OutputLatencyTicks(); }

    // Plays the fallback tone (1000 Hz, 200 ms) on a channel of its own, at
    // the moment of counter reading ticks (now when that is past).
    void PlayTone(std::int64_t ticks);

    // Tests: while one lives no device is opened; the stream "opens" when
    // Open returns true.
    struct StreamFake : ScopedFake<StreamFake> {
        explicit StreamFake(std::function<bool()> open);
        ~StreamFake();
        std::function<bool()> Open;

    private:
        static int live_;
    };
    // The stream reports an error (called on any thread).
    void StreamFailed();

private:
    SoundOutput();
    bool OpenStream();
    bool OpenPulseStream();
    void CloseStream();
    void Wake();
    bool Resume();
    void SetWorking(bool working);
    void RetryDuringRun();
    // A stream opened afresh: the timeline's moments are tied to its frames.
    void TieToNewStream();
    // The timeline is tied again when the output's frames drifted from it.
    void FollowStreamClock();

    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<StreamClock> clock_;
    QThread* thread_ = nullptr;
    std::unique_ptr<QObject> streamSide_; // lives on thread_
    std::unique_ptr<SoundStream> stream_; // made and released on thread_
    std::unique_ptr<PulseStream> pulse_;  // a stream of its own thread, where the server speaks PulseAudio
    std::atomic<bool> working_ = false;
    std::atomic<bool> runActive_ = false;
    std::atomic<bool> suspended_ = false;
    friend class SoundStream;
    QTimer* retry_ = nullptr;
    std::string streamTrace_;
    SoundTimeline timeline_;
    std::int64_t lastAsked_ = 0; // the latest moment a frame was asked for
    // The timeline's frame of now less the stream clock's, when last tied.
    std::optional<std::int64_t> tiedApart_;
    bool awaitingNote_ = false; // resumed or opened: the first note is waited for once
    int toneChannel_ = -1;
    SoundClipPtr tone_;
    std::unique_ptr<SoundBank> bank_;
};
