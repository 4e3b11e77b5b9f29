/*
 * Fills a device's output buffer from the mixer. Each pull first asks the stream clock how many
 * frames a gap in pulling lost, and skips them in the mix where late frames would be played. It
 * then renders a float block and notes it on the clock unless the caller does that. It counts
 * silent frames to fire the idle callback, and converts the block to the device's sample format.
 */
#include "sound/mix_pull.h"

#include <cmath>
#include <cstring>

MixPuller::MixPuller(SoundMixer& mixer, StreamClock& clock, Samples samples, LateFrames late, double idleSeconds,
                     std::function<void()> idle)
    : mixer_(mixer), clock_(clock), samples_(samples), late_(late),
      idleLimit_(std::int64_t(idleSeconds * mixer.Format().Rate)), idle_(std::move(idle))
{
}

int MixPuller::BytesPerFrame() const
{
    const int speakers = mixer_.Format().Speakers;
    switch (samples_) {
    case Samples::Int32:
    case Samples::Float:
        return 4 * speakers;
    case Samples::UInt8:
        return speakers;
    case Samples::Int16:
        break;
    }
    return 2 * speakers;
}

std::int64_t MixPuller::Pull(void* out, std::int64_t frames, std::int64_t now)
{
    const int speakers = mixer_.Format().Speakers;
    block_.resize(std::size_t(frames * speakers));
    lastLost_ = clock_.LostFrames(mixer_.Position(), frames, now);
    if (late_ == LateFrames::PlayedLate)
        mixer_.Skip(lastLost_);
    mixer_.Render(block_.data(), frames);
    if (notes_)
        clock_.Note(mixer_.Position(), now);
    // Any busy sound resets the count, so idle fires only after more than idleLimit_ silent frames
    // in a row, then counting starts over.
    idleFrames_ = mixer_.AnyBusy() ? 0 : idleFrames_ + frames;
    if (idle_ && idleFrames_ > idleLimit_) {
        idleFrames_ = 0;
        idle_();
    }
    const std::size_t samples = block_.size();
    switch (samples_) {
    case Samples::Float:
        std::memcpy(out, block_.data(), samples * sizeof(float));
        break;
    case Samples::Int32:
        for (std::size_t i = 0; i < samples; ++i)
            static_cast<std::int32_t*>(out)[i] = std::int32_t(std::lround(double(block_[i]) * 2147483647.0));
        break;
    case Samples::UInt8:
        for (std::size_t i = 0; i < samples; ++i)
            static_cast<std::uint8_t*>(out)[i] = std::uint8_t(std::lround(128.0f + block_[i] * 127.0f));
        break;
    case Samples::Int16:
        for (std::size_t i = 0; i < samples; ++i)
            static_cast<std::int16_t*>(out)[i] = std::int16_t(std::lround(block_[i] * 32767.0f));
        break;
    }
    return frames * BytesPerFrame();
}
