/*
 * Keeps, per channel, the sound now playing, one cut-off sound still fading out, and a queue of
 * sounds waiting for their frame, sorted by start frame. Every public call takes the mutex, so the
 * calling thread and the output's thread edit the same channels one at a time. Render is the only
 * place queued sounds start: it splits each block at the next queued start, mixes every channel
 * additively, advances the position, then limits the sum. Skip and StartLate move the frame count
 * or the queue when the output drops frames, so every start keeps its moment.
 */
#include "sound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

SoundMixer::SoundMixer(SoundFormat format) : format_(format)
{
    // Rate is held at 1000 or more so the release step and frame counts below stay finite and
    // sensible; at 48000 the fade is 192 frames, the late limit 24000 and the release 1/4800 per
    // frame.
    format_.Speakers = std::clamp(format_.Speakers, 1, 8);
    format_.Rate = std::max(format_.Rate, 1000);
    // The limiter lets go over about 100 ms.
    release_ = 1.0f / (0.1f * float(format_.Rate));
    fadeFrames_ = std::max<std::int64_t>(1, std::llround(FadeSeconds * format_.Rate));
    lateFrames_ = std::llround(LateStartSeconds * format_.Rate);
}

int SoundMixer::AddChannel()
{
    const std::lock_guard lock(mutex_);
    channels_.emplace_back();
    // Channels are never removed, so a returned number stays valid for the mixer's life.
    return int(channels_.size()) - 1;
}

std::int64_t SoundMixer::Position() const
{
    const std::lock_guard lock(mutex_);
    return position_;
}

void SoundMixer::PlayNow(int channel, SoundClipPtr clip)
{
    const std::lock_guard lock(mutex_);
    if (channel < 0 || channel >= int(channels_.size()))
        return;
    Channel& c = channels_[std::size_t(channel)];
    Cut(c);
    c.Clip = std::move(clip);
    c.Offset = 0;
    // Recording the current position as Wanted lets a later PlayAt of this clip for this frame
    // count as already started.
    c.Wanted = position_;
}

void SoundMixer::PlayAt(int channel, SoundClipPtr clip, std::int64_t frame)
{
    const std::lock_guard lock(mutex_);
    if (channel < 0 || channel >= int(channels_.size()))
        return;
    Channel& c = channels_[std::size_t(channel)];
    if (c.Clip == clip && c.Wanted == frame)
        return;
    auto& queue = c.Queue;
    for (const Waiting& w : queue) {
        if (w.Clip == clip && w.Wanted == frame)
            return;
    }
    // Future frames give a negative difference and pass; at 44100, position 30000 and frame 5000
    // gives 25000 > 22050, so the sound is dropped.
    if (position_ - frame > lateFrames_)
        return;
    const std::int64_t start = std::max(frame, position_);
    // upper_bound puts an equal start after those already queued, so StartDue, which takes the
    // last one due, plays the latest handed in.
    const auto at = std::upper_bound(queue.begin(), queue.end(), start,
                                     [](std::int64_t f, const Waiting& w) { return f < w.Frame; });
    queue.insert(at, Waiting{start, frame, std::move(clip)});
}

void SoundMixer::Withdraw(int channel)
{
    const std::lock_guard lock(mutex_);
    if (channel >= 0 && channel < int(channels_.size()))
        channels_[std::size_t(channel)].Queue.clear();
}

void SoundMixer::SetVolume(int channel, float volume)
{
    const std::lock_guard lock(mutex_);
    if (channel >= 0 && channel < int(channels_.size()))
        channels_[std::size_t(channel)].Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void SoundMixer::WithdrawAll()
{
    const std::lock_guard lock(mutex_);
    for (Channel& c : channels_)
        c.Queue.clear();
}

void SoundMixer::Stop(int channel)
{
    const std::lock_guard lock(mutex_);
    if (channel < 0 || channel >= int(channels_.size()))
        return;
    Channel& c = channels_[std::size_t(channel)];
    Cut(c);
    c.Queue.clear();
}

bool SoundMixer::Busy(int channel) const
{
    const std::lock_guard lock(mutex_);
    if (channel < 0 || channel >= int(channels_.size()))
        return false;
    const Channel& c = channels_[std::size_t(channel)];
    // A channel still fading counts as busy, so the output does not rest mid-fade.
    return c.Clip || c.Fading || !c.Queue.empty();
}

bool SoundMixer::AnyBusy() const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(channels_.begin(), channels_.end(),
                       [](const Channel& c) { return c.Clip || c.Fading || !c.Queue.empty(); });
}

void SoundMixer::Skip(std::int64_t frames)
{
    if (frames <= 0)
        return;
    const std::lock_guard lock(mutex_);
    position_ += frames;
    for (Channel& c : channels_) {
        // Fades are dropped whole, not advanced, and the playing clip jumps ahead by the skipped
        // frames.
        c.Fading.reset();
        if (c.Clip) {
            c.Offset += frames;
            if (c.Offset >= c.Clip->Frames()) {
                c.Clip.reset();
                c.Offset = 0;
            }
        }
        std::erase_if(c.Queue, [this](const Waiting& w) { return w.Frame < position_; });
    }
}

void SoundMixer::StartLate(std::int64_t frame)
{
    const std::lock_guard lock(mutex_);
    for (Channel& c : channels_) {
        // Erasing before moving keeps only starts within the late limit; at frame 10000, an entry
        // wanted at 9000 moves to 10000, one wanted 30000 frames earlier is dropped.
        std::erase_if(c.Queue, [&](const Waiting& w) { return w.Frame < frame && frame - w.Wanted > lateFrames_; });
        // The queue stays in order of Frame: those moved all come first.
        for (Waiting& w : c.Queue)
            w.Frame = std::max(w.Frame, frame);
    }
}

// What the channel plays fades out from here on, beside what starts next.
void SoundMixer::Cut(Channel& channel)
{
    // A sound already fading is replaced here and stops at once.
    if (channel.Clip) {
        channel.Fading = std::move(channel.Clip);
        channel.FadingOffset = channel.Offset;
        channel.FadeLeft = fadeFrames_;
    }
    channel.Clip.reset();
    channel.Offset = 0;
    // -1 matches no frame, so no PlayAt is mistaken for the cut sound.
    channel.Wanted = -1;
}

void SoundMixer::Render(float* out, std::int64_t frames)
{
    const std::lock_guard lock(mutex_);
    // Zeroed first because the mixing below only adds.
    std::fill_n(out, std::size_t(frames * format_.Speakers), 0.0f);
    // Split the block at every start handed in, so each starts on its frame.
    std::int64_t done = 0;
    // At position 1000 with 512 frames and a start queued at 1200, one pass mixes 200 frames, the
    // next starts the sound and mixes the remaining 312.
    while (done < frames) {
        const std::int64_t now = position_ + done;
        std::int64_t until = position_ + frames;
        for (Channel& c : channels_) {
            StartDue(c, now);
            // After StartDue every queued start lies beyond now, so each pass mixes at least one
            // frame.
            until = std::min(until, NextStart(c));
        }
        MixInto(out + done * format_.Speakers, until - now);
        done = until - position_;
    }
    position_ += frames;
    Limit(out, frames);
}

// The latest sound due at frame starts now (cutting off the one playing);
// an earlier one due in the same place never gets to sound.
void SoundMixer::StartDue(Channel& channel, std::int64_t frame)
{
    auto due = channel.Queue.begin();
    // Stops at the first entry not yet due; every entry before it is due now.
    while (due != channel.Queue.end() && due->Frame <= frame)
        ++due;
    if (due == channel.Queue.begin())
        return;
    Cut(channel);
    channel.Clip = std::prev(due)->Clip;
    channel.Wanted = std::prev(due)->Wanted;
    channel.Queue.erase(channel.Queue.begin(), due);
}

std::int64_t SoundMixer::NextStart(const Channel& channel) const
{
    return channel.Queue.empty() ? std::numeric_limits<std::int64_t>::max() : channel.Queue.front().Frame;
}

void SoundMixer::MixInto(float* out, std::int64_t frames)
{
    const int speakers = format_.Speakers;
    for (Channel& c : channels_) {
        if (c.Fading)
            MixFading(c, out, frames);
        if (!c.Clip)
            continue;
        const int clipSpeakers = std::max(c.Clip->Speakers, 1);
        // A clip ending inside the span leaves the rest of the span as it was.
        const std::int64_t n = std::min(frames, c.Clip->Frames() - c.Offset);
        const float* in = c.Clip->Samples.data() + c.Offset * clipSpeakers;
        for (std::int64_t i = 0; i < n; ++i) {
            // An output speaker beyond the clip's channels takes the clip's last channel.
            for (int s = 0; s < speakers; ++s)
                out[i * speakers + s] += c.Volume * in[i * clipSpeakers + std::min(s, clipSpeakers - 1)];
        }
        c.Offset += n;
        if (c.Offset >= c.Clip->Frames()) {
            c.Clip.reset();
            c.Offset = 0;
        }
    }
}

// A sound cut off goes on for the fade, its level falling to 0 in a
// straight line.
void SoundMixer::MixFading(Channel& c, float* out, std::int64_t frames) const
{
    const int speakers = format_.Speakers;
    const int clipSpeakers = std::max(c.Fading->Speakers, 1);
    // The fade stops early if the cut clip runs out first.
    const std::int64_t n = std::min({frames, c.FadeLeft, c.Fading->Frames() - c.FadingOffset});
    const float* in = c.Fading->Samples.data() + c.FadingOffset * clipSpeakers;
    for (std::int64_t i = 0; i < n; ++i) {
        // At 176 fade frames the level starts at 176/177 of the volume and falls to 1/177 on its
        // last frame, so it never reaches zero while still sounding.
        const float level = c.Volume * float(c.FadeLeft - i) / float(fadeFrames_ + 1);
        for (int s = 0; s < speakers; ++s)
            out[i * speakers + s] += level * in[i * clipSpeakers + std::min(s, clipSpeakers - 1)];
    }
    c.FadingOffset += n;
    c.FadeLeft -= n;
    if (c.FadeLeft <= 0 || c.FadingOffset >= c.Fading->Frames())
        c.Fading.reset();
}

// A peak limiter: the gain drops at once to keep a frame at the ceiling and
// returns to 1 slowly, so one sound alone passes unchanged and two together
// are held just below full scale.
void SoundMixer::Limit(float* out, std::int64_t frames)
{
    const int speakers = format_.Speakers;
    for (std::int64_t i = 0; i < frames; ++i) {
        float* frame = out + i * speakers;
        float peak = 0.0f;
        for (int s = 0; s < speakers; ++s)
            peak = std::max(peak, std::fabs(frame[s]));
        // Recovery comes before the check, so a loud frame is still caught in the same frame.
        gain_ = std::min(1.0f, gain_ + release_);
        // A silent frame cannot divide by zero: 0 times the gain never exceeds the ceiling. A peak
        // of 1.6 sets the gain to 0.944/1.6, about 0.59.
        if (peak * gain_ > Ceiling)
            gain_ = Ceiling / peak;
        for (int s = 0; s < speakers; ++s)
            frame[s] *= gain_;
    }
}
