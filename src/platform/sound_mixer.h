#pragma once
// The program's one sound output, as numbers: a few channels, each playing
// one sound at a time, mixed into blocks of float samples. Starting a sound
// on a channel cuts off what that channel was playing. A sound can be handed
// in ahead of time for an exact frame, and withdrawn until it starts. The sum
// goes through a limiter, so two loud sounds together never clip.
//
// Thread-safe: the output may pull blocks on its own thread while the
// program starts and withdraws sounds.

#include "platform/sound_format.h"

#include <cstdint>
#include <mutex>
#include <vector>

class SoundMixer {
public:
    // Highest level the mix reaches (about -0.5 dBFS).
    static constexpr float Ceiling = 0.944f;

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
    // if that one is past), cutting off what the channel plays then.
    void PlayAt(int channel, SoundClipPtr clip, std::int64_t frame);
    // Drops what was handed to the channel and has not started yet.
    void Withdraw(int channel);
    // Cuts off what the channel plays and drops what waits on it.
    void Stop(int channel);
    // True while the channel plays or has a sound waiting.
    bool Busy(int channel) const;

    // Renders the next frames (interleaved, frames x Speakers samples).
    void Render(float* out, std::int64_t frames);

private:
    struct Waiting {
        std::int64_t Frame = 0;
        SoundClipPtr Clip;
    };
    struct Channel {
        SoundClipPtr Clip;         // playing; null when silent
        std::int64_t Offset = 0;   // next frame of Clip
        std::vector<Waiting> Queue;  // handed in, in order of Frame
    };

    void StartDue(Channel& channel, std::int64_t frame);
    std::int64_t NextStart(const Channel& channel) const;
    void MixInto(float* out, std::int64_t frames);
    void Limit(float* out, std::int64_t frames);

    SoundFormat format_;
    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    std::int64_t position_ = 0;
    float gain_ = 1.0f;         // the limiter's gain
    float release_ = 0.0f;      // per-frame step back towards 1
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
// the counter is followed. Thread-safe.
class StreamClock {
public:
    StreamClock(int rate, std::int64_t frequency);

    void Note(std::int64_t framesRendered, std::int64_t ticks);
    // The frame the output reaches at counter reading ticks; -1 before the
    // first block.
    std::int64_t FrameAt(std::int64_t ticks) const;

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
};
