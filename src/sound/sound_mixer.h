#pragma once
// The program's one sound output, as numbers: a few channels, each playing
// one sound at a time, mixed into blocks of float samples. Starting a sound
// on a channel cuts off what that channel was playing, fading it out over a
// few milliseconds so the cut makes no click. A sound can be handed in ahead
// of time for an exact frame, and withdrawn until it starts. The sum goes
// through a limiter, so two loud sounds together never clip.
//
// Thread-safe: the output may pull blocks on its own thread while the
// program starts and withdraws sounds.

#include "sound/sound_format.h"

#include <cstdint>
#include <mutex>
#include <vector>

class SoundMixer {
public:
    // Highest level the mix reaches (about -0.5 dBFS).
    static constexpr float Ceiling = 0.944f;
    // A sound cut off fades out over this long.
    static constexpr double FadeSeconds = 0.004;

    explicit SoundMixer(SoundFormat format);

    const SoundFormat& Format() const { return format_; }

    // A new channel, silent; returns its number.
    int AddChannel();

    // Frames rendered so far: the frame the next block begins with.
    std::int64_t Position() const;

    // Starts clip on channel with the next frame rendered, cutting off what
    // the channel was playing.
    void PlayNow(int channel, SoundClipPtr clip);
    // Starts clip on channel at the given frame (with the next frame rendered
    // if that one is past), cutting off what the channel plays then. The
    // same clip placed again for the same frame, waiting or already started
    // there, changes nothing.
    void PlayAt(int channel, SoundClipPtr clip, std::int64_t frame);
    // Drops what was handed to the channel and has not started yet.
    void Withdraw(int channel);
    // The same for every channel.
    void WithdrawAll();
    // Cuts off what the channel plays and drops what waits on it.
    void Stop(int channel);
    // True while the channel plays or has a sound waiting.
    bool Busy(int channel) const;
    // True while any channel plays or has a sound waiting.
    bool AnyBusy() const;

    // The output lost frames (it was not pulled for a while): the frame
    // count moves on by as many, so every frame keeps its moment. What
    // plays goes on from where it would be now; a sound whose frame passed
    // meanwhile is dropped, never played late.
    void Skip(std::int64_t frames);
    // Renders the next frames (interleaved, frames x Speakers samples).
    void Render(float* out, std::int64_t frames);

private:
    struct Waiting {
        std::int64_t Frame = 0;   // where it starts
        std::int64_t Wanted = 0;  // the frame it was placed for
        SoundClipPtr Clip;
    };
    struct Channel {
        SoundClipPtr Clip;         // playing; null when silent
        std::int64_t Offset = 0;   // next frame of Clip
        std::int64_t Wanted = -1;  // the frame Clip was placed for
        std::vector<Waiting> Queue;  // handed in, in order of Frame
        SoundClipPtr Fading;       // cut off, fading out
        std::int64_t FadingOffset = 0;
        std::int64_t FadeLeft = 0;   // frames of the fade still to come
    };

    void Cut(Channel& channel);
    void StartDue(Channel& channel, std::int64_t frame);
    std::int64_t NextStart(const Channel& channel) const;
    void MixInto(float* out, std::int64_t frames);
    void MixFading(Channel& c, float* out, std::int64_t frames) const;
    void Limit(float* out, std::int64_t frames);

    SoundFormat format_;
    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    std::int64_t position_ = 0;
    float gain_ = 1.0f;         // the limiter's gain
    float release_ = 0.0f;      // per-frame step back towards 1
    std::int64_t fadeFrames_ = 1;
};

// Ties readings of the performance counter to output frames: the anchor
// reading is the frame the mixer renders next when it is set, and time runs
// on at the output's rate from there.
struct SoundTimeline {
    std::int64_t AnchorTicks = 0;
    std::int64_t AnchorFrame = 0;
    std::int64_t Frequency = 0;  // counter ticks per second; 0: not anchored
    int Rate = 44100;

    bool Anchored() const { return Frequency > 0; }
    std::int64_t FrameAt(std::int64_t ticks) const;
};

// Where the output stands against the performance counter. After each block
// the stream notes the frames rendered so far and the counter reading. The
// sink refills its buffer on every pull, so the frames rendered run ahead of
// the counter by an amount that saws up and down by a pull's worth; the top
// of the saw over the last one to two seconds maps any reading to a frame
// not rendered yet. Older notes drop out, so the buffer filled at once when
// the stream opens is soon forgotten and a device clock that runs apart from
// the counter is followed.
//
// When the pulls stop for longer than the sink's buffer lasts (the sound
// server held the stream, the machine stalled) the output falls behind the
// counter: the first pull after the gap refills the empty buffer and tells
// by how much, and the mixer skips that many frames, so every frame keeps
// its moment. A shorter gap is covered by the buffer and costs nothing.
// Thread-safe.
class StreamClock {
public:
    // Pulls further apart than this, or than the output latency when that is
    // longer, are a gap. Shorter hiccups of a loaded machine are left alone:
    // what the first pull after them refills says too little.
    static constexpr double GapSeconds = 0.2;
    // A gap that left the output less than this behind is no loss.
    static constexpr double LossToleranceSeconds = 0.004;

    StreamClock(int rate, std::int64_t frequency);

    void Note(std::int64_t framesRendered, std::int64_t ticks);
    // Before a block of blockFrames is rendered for a pull at ticks: the
    // frames the output fell behind in a gap since the last pull (0 when
    // there was none), to be skipped so the block ends where the top of the
    // saw says.
    std::int64_t LostFrames(std::int64_t framesRendered, std::int64_t blockFrames, std::int64_t ticks) const;
    // Forgets where the output stood (it was suspended on purpose, with
    // nothing to play): the next pulls tell afresh.
    void Forget();
    // The frame the output reaches at counter reading ticks; -1 before the
    // first block.
    std::int64_t FrameAt(std::int64_t ticks) const;
    // Pulls noted so far.
    std::int64_t Pulls() const;

    // How long a frame placed now takes to be heard: what the sink holds.
    void SetOutputLatency(double seconds);
    std::int64_t OutputLatencyTicks() const;

private:
    double Frames(std::int64_t ticks) const { return double(ticks) * double(rate_) / double(frequency_); }

    int rate_;
    std::int64_t frequency_;
    mutable std::mutex mutex_;
    // Frames rendered minus the counter in frames: the highest of the notes
    // of the current second and of the second before.
    bool known_ = false;
    double currentTop_ = 0.0;
    double previousTop_ = 0.0;
    std::int64_t secondStart_ = 0;
    std::int64_t lastTicks_ = 0;
    std::int64_t pulls_ = 0;

    double latency_ = 0.0;
};
