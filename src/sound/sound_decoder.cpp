#include "sound/sound_decoder.h"

#include "platform/errors.h"
#include "platform/file_check.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sound_decoder {
namespace {

[[noreturn]] void Refuse(const QString& path, const std::string& why)
{
    throw IoError("Not a playable WAV sound file (" + why + ")", path.toStdString());
}

// libsndfile reads from our copy of the file, never from the disk.
struct MemoryFile {
    const QByteArray* Bytes = nullptr;
    sf_count_t Pos = 0;
};

sf_count_t Length(void* user)
{
    return static_cast<MemoryFile*>(user)->Bytes->size();
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = file->Bytes->size();
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to = file->Pos + offset;
    else if (whence == SEEK_END)
        to = size + offset;
    file->Pos = std::clamp<sf_count_t>(to, 0, size);
    return file->Pos;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(file->Bytes->size() - file->Pos, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(ptr, file->Bytes->constData() + file->Pos, std::size_t(n));
    file->Pos += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->Pos;
}

bool IsPcm(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

// libsndfile plays a data chunk that claims more bytes than the file holds up
// to the end of the file, and notes the size it should have had in its log.
bool DataChunkCut(SNDFILE* file)
{
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    for (const char* at = std::strstr(log, "\ndata :"); at; at = std::strstr(at + 1, "\ndata :")) {
        const char* end = std::strchr(at + 1, '\n');
        const std::string line(at, end ? end : at + std::strlen(at));
        if (line.find("should be") != std::string::npos)
            return true;
    }
    return false;
}

// One source frame of any channel count onto the output's speakers: mono goes
// to every speaker, more channels fold onto as many as there are.
void MapFrame(const float* in, int channels, float* out, int speakers)
{
    if (channels == 1) {
        std::fill(out, out + speakers, in[0]);
        return;
    }
    if (speakers == 1) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += in[c];
        out[0] = sum / float(channels);
        return;
    }
    for (int s = 0; s < speakers; ++s)
        out[s] = s < channels ? in[s] : 0.0f;
}

// From the file's rate to the output's rate, with libsoxr at its high
// quality (linear phase, so a sound's onset keeps its place). Done once,
// when the sound is read.
std::vector<float> Resample(std::vector<float> in, long long frames, int speakers, int fromRate, int toRate,
                            const QString& path)
{
    if (fromRate == toRate || frames < 1)
        return in;
    const auto outFrames = static_cast<long long>(std::llround(double(frames) * double(toRate) / double(fromRate)));
    // A sound shorter than one frame at the output's rate is silence; the
    // resampler must never be handed an output of no frames.
    if (outFrames < 1)
        return {};
    std::vector<float> out(std::size_t(outFrames * speakers));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t done = 0;
    const soxr_error_t error =
        soxr_oneshot(double(fromRate), double(toRate), unsigned(speakers), in.data(), std::size_t(frames), nullptr,
                     out.data(), std::size_t(outFrames), &done, &io, &quality, nullptr);
    if (error)
        Refuse(path, std::string("cannot convert its sample rate: ") + error);
    out.resize(done * std::size_t(speakers));
    return out;
}

} // namespace

SoundClipPtr DecodeFile(const QString& path, const SoundFormat& out)
{
    // Only a regular file is opened: a pipe would block here and a device
    // such as /dev/zero never ends.
    if (!filecheck::Exists(path))
        throw IoError("Sound file not found", path.toStdString());
    QByteArray bytes;
    try {
        bytes = filecheck::ReadRegularFile(path, MaxFileBytes);
    } catch (const IoError& error) {
        Refuse(path, error.Text());
    }
    return DecodeBytes(bytes, path, out);
}

SoundClipPtr DecodeBytes(const QByteArray& bytes, const QString& path, const SoundFormat& out)
{
    if (bytes.isEmpty())
        Refuse(path, "empty file");
    MemoryFile memory{&bytes, 0};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!sf)
        Refuse(path, sf_strerror(nullptr));
    struct Closer {
        SNDFILE* File;
        ~Closer() { sf_close(File); }
    } closer{sf};

    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
        Refuse(path, "not a WAV file");
    if (!IsPcm(info.format))
        Refuse(path, "compressed audio");
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000)
        Refuse(path, "unusual sample format");
    if (info.frames <= 0)
        Refuse(path, "no sound data");
    if (DataChunkCut(sf))
        Refuse(path, "the file is cut short");
    if (double(info.frames) > MaxSeconds * double(info.samplerate))
        Refuse(path, "longer than " + std::to_string(int(MaxSeconds)) + " seconds");

    const int speakers = std::clamp(out.Speakers, 1, 8);
    std::vector<float> source(std::size_t(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(sf, source.data(), info.frames);
    if (got != info.frames)
        Refuse(path, "the file is cut short");

    std::vector<float> mapped(std::size_t(info.frames * speakers));
    for (sf_count_t i = 0; i < info.frames; ++i)
        MapFrame(&source[std::size_t(i * info.channels)], info.channels, &mapped[std::size_t(i * speakers)], speakers);

    auto clip = std::make_shared<SoundClip>();
    clip->Speakers = speakers;
    clip->Samples = Resample(std::move(mapped), info.frames, speakers, info.samplerate, std::max(out.Rate, 1000), path);
    return clip;
}

SoundClipPtr Tone(const SoundFormat& out, double hertz, double seconds, float level)
{
    const int speakers = std::clamp(out.Speakers, 1, 8);
    const auto frames = static_cast<long long>(std::llround(seconds * out.Rate));
    const double fade = 0.005 * out.Rate;
    auto clip = std::make_shared<SoundClip>();
    clip->Speakers = speakers;
    clip->Samples.resize(std::size_t(frames * speakers));
    for (long long i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, double(i) / fade, double(frames - i) / fade});
        const float v = float(double(level) * edge * std::sin(2.0 * std::numbers::pi * hertz * double(i) / out.Rate));
        std::fill_n(&clip->Samples[std::size_t(i * speakers)], speakers, v);
    }
    return clip;
}

} // namespace sound_decoder
