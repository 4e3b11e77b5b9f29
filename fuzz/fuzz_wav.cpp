// A sound file as the program reads it at start-up: any bytes give a clip
// in the output's format or an IoError naming the file, never a crash, and
// a clip read is never longer than the longest sound kept.

#include "fuzz_support.h"
#include "platform/errors.h"
#include "sound/sound_decoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureCoreApplication("fuzz_wav");
    const SoundFormat out;
    try {
        const SoundClipPtr clip = sound_decoder::DecodeBytes(
            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "Beep.wav", out);
        if (!clip || clip->Samples.size() % std::size_t(out.Speakers) != 0 ||
            double(clip->Samples.size()) > (sound_decoder::MaxSeconds + 1.0) * out.Rate * out.Speakers)
            std::abort();
    } catch (const IoError&) {
    }
    return 0;
}
