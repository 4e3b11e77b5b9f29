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
    // A sound that can start no sooner than this long after its frame is no
    // longer heard as its moment's (the program or the output stalled): it
    // is dropped rather than played late.
    static constexpr double LateStartSeconds = 0.5;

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
    // if that one is past, unless by more than LateStartSeconds: then not at
    // all), cutting off what the channel plays then. The same clip placed
    // again for the same frame, waiting or already started there, changes
    // nothing.
    void PlayAt(int channel, SoundClipPtr clip, std::int64_t frame);
    // Drops what was handed to the channel and has not started yet.
    void Withdraw(int channel);
    // The same for every channel.
    void WithdrawAll();
    // Cuts off what the channel plays and drops what waits on it.
    void Stop(int channel);
    // The channel's sounds are mixed at this share of their level (0 to 1).
    void SetVolume(int channel, float volume);
    // True while the channel plays or has a sound waiting.
    bool Busy(int channel) const;
    // True while any channel plays or has a sound waiting.
    bool AnyBusy() const;

    // The output lost frames (it was not pulled for a while): the frame
    // count moves on by as many, so every frame keeps its moment. What
    // plays goes on from where it would be now; a sound whose frame passed
    // meanwhile is dropped, never played late.
    void Skip(std::int64_t frames);
    // The output will not play the frames before frame (the stream was late
    // and they were dropped): a sound due before it starts on it, whole,
    // unless that is more than LateStartSeconds after its own frame; then it
    // is dropped.
    void StartLate(std::int64_t frame);
    // Renders the next frames (interleaved, frames x Speakers samples).
    void Render(float* out, std::int64_t frames);

private:
    struct Waiting {
        std::int64_t Frame = 0;  // where it starts
        std::int64_t Wanted = 0; // the frame it was placed for
        SoundClipPtr Clip;
    };
    struct Channel {
        SoundClipPtr Clip;          // playing; null when silent
        std::int64_t Offset = 0;    // next frame of Clip
        std::int64_t Wanted = -1;   // the frame Clip was placed for
        std::vector<Waiting> Queue; // handed in, in order of Frame
        SoundClipPtr Fading;        // cut off, fading out
        std::int64_t FadingOffset = 0;
        std::int64_t FadeLeft = 0; // frames of the fade still to come
        float Volume = 1.0f;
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
    float gain_ = 1.0f;    // the limiter's gain
    float release_ = 0.0f; // per-frame step back towards 1
    std::int64_t fadeFrames_ = 1;
    std::int64_t lateFrames_ = 1; // LateStartSeconds in frames
};
