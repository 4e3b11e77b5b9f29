#pragma once
// One pull of the output: the frames the output lost in a gap of the pulls
// are skipped first where the device would play them late (sound_mixer.h),
// then the next block of the mix is
// rendered and noted on the stream clock, in the sample format the device
// takes. Shared by every kind of stream to the device.

#include "sound/sound_mixer.h"
#include "sound/sound_timeline.h"

#include <cstdint>
#include <functional>
#include <vector>

class MixPuller {
public:
    enum class Samples { Int16, Int32, Float, UInt8 };

    // What the device does with frames that come late, after a gap in the
    // pulls: it plays them when they come, so the mix skips the frames the
    // gap lost; or it drops them itself, keeping every frame on its moment.
    enum class LateFrames { PlayedLate, DroppedByDevice };

    // idle is called (on the pulling thread) each time nothing has sounded
    // for idleSeconds.
    MixPuller(SoundMixer& mixer, StreamClock& clock, Samples samples, LateFrames late, double idleSeconds,
              std::function<void()> idle);

    // Renders frames into out (frames times the mix's speakers samples, in
    // the sample format given) at counter reading now; returns the bytes.
    std::int64_t Pull(void* out, std::int64_t frames, std::int64_t now);
    int BytesPerFrame() const;
    // The caller notes each block on the stream clock itself, when it knows
    // better when the block is heard.
    void LeaveNotesToCaller() { notes_ = false; }
    // The frames the last pull found lost in a gap before it (skipped or
    // not, as LateFrames says); 0 when there was no gap.
    std::int64_t LastLost() const { return lastLost_; }

private:
    SoundMixer& mixer_;
    StreamClock& clock_;
    Samples samples_;
    LateFrames late_;
    std::int64_t idleLimit_;
    std::function<void()> idle_;
    std::vector<float> block_;
    std::int64_t idleFrames_ = 0;
    std::int64_t lastLost_ = 0;
    bool notes_ = true;
};
