// The stream's connection to the sound server through libpulse's simple API.
#include "sound/pulse_stream.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

class LibPulseConnection final : public PulseConnection {
public:
    explicit LibPulseConnection(pa_simple* connection) : connection_(connection) {}
    ~LibPulseConnection() override { pa_simple_free(connection_); }
    LibPulseConnection(const LibPulseConnection&) = delete;
    LibPulseConnection& operator=(const LibPulseConnection&) = delete;

    bool Write(const void* data, std::size_t bytes, std::string& error) override
    {
        int code = 0;
        if (pa_simple_write(connection_, data, bytes, &code) >= 0)
            return true;
        error = pa_strerror(code);
        return false;
    }

    double HeldSeconds() override
    {
        int code = 0;
        const pa_usec_t held = pa_simple_get_latency(connection_, &code);
        return held == pa_usec_t(-1) ? -1.0 : double(held) * 1e-6;
    }

private:
    pa_simple* connection_;
};

} // namespace

PulseConnector LibPulseConnector()
{
    return [](const SoundFormat& format, double queueSeconds, double blockSeconds,
              std::string& error) -> std::unique_ptr<PulseConnection> {
        pa_sample_spec samples{};
        samples.format = PA_SAMPLE_S16NE;
        samples.rate = std::uint32_t(format.Rate);
        samples.channels = std::uint8_t(format.Speakers);
        const std::uint32_t bytesPerSecond = std::uint32_t(format.Rate * format.Speakers * 2);
        pa_buffer_attr attributes{};
        attributes.maxlength = std::uint32_t(-1);
        attributes.tlength = std::uint32_t(queueSeconds * bytesPerSecond) & ~3u;
        // Playing starts with the first block and never stops to fill up
        // again: a late block costs silence, never a shift of everything
        // after it.
        attributes.prebuf = 0;
        attributes.minreq = std::uint32_t(blockSeconds * bytesPerSecond) & ~3u;
        attributes.fragsize = std::uint32_t(-1);
        int code = 0;
        pa_simple* connection = pa_simple_new(nullptr, "Korvalindesset", PA_STREAM_PLAYBACK, nullptr, "Beeps", &samples,
                                              nullptr, &attributes, &code);
        if (!connection) {
            error = pa_strerror(code);
            return nullptr;
        }
        return std::make_unique<LibPulseConnection>(connection);
    };
}
