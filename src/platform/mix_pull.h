#pragma once
// One pull of the output: the frames the output lost in a gap of the pulls
// are skipped first (sound_mixer.h), then the next block of the mix is
// rendered and noted on the stream clock, in the sample format the device
// takes. Shared by every kind of stream to the device.

#include "platform/sound_mixer.h"

#include <cstdint>
#include <functional>
#include <vector>

class MixPuller {
public:
    enum class Samples { Int16, Int32, Float, UInt8 };

    // idle is called (on the pulling thread) each time nothing has sounded
    // for idleSeconds.
    MixPuller(SoundMixer& mixer, StreamClock& clock, Samples samples, double idleSeconds, std::function<void()> idle);

    // Renders frames into out (frames times the mix's speakers samples, in
    // the sample format given) at counter reading now; returns the bytes.
    std::int64_t Pull(void* out, std::int64_t frames, std::int64_t now);
    int BytesPerFrame() const;

private:
    SoundMixer& mixer_;
    StreamClock& clock_;
    Samples samples_;
    std::int64_t idleLimit_;
    std::function<void()> idle_;
    std::vector<float> block_;
    std::int64_t idleFrames_ = 0;
};
