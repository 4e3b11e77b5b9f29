#pragma once
// The format every sound is kept in once read: interleaved float samples at
// the output's rate and number of speaker channels, so playing a sound is a
// plain copy into the output.

#include <cstdint>
#include <memory>
#include <vector>

struct SoundFormat {
    int Rate = 44100; // frames per second
    int Speakers = 2; // interleaved samples per frame
};

// A sound read into memory, in the output's format. Shared between the bank
// that holds it and the mixer that plays it.
struct SoundClip {
    std::vector<float> Samples; // interleaved, Frames() x Speakers
    int Speakers = 1;
    std::int64_t Frames() const { return Speakers > 0 ? std::int64_t(Samples.size()) / Speakers : 0; }
};
using SoundClipPtr = std::shared_ptr<const SoundClip>;
