// The stream's connection to the sound server through libpulse.
//
// Everything the connection does runs on the thread that calls it: the
// writer's, which holds real-time priority where it was granted. libpulse's
// simple API would hand every write to a thread of its own at normal
// priority, and a busy machine kept that thread from sending the frames in
// time: the server played silence although the writer had them ready. Here the
// writer drives a main loop of its own, so no thread at normal priority stands
// between the mix and the server.
#include "sound/pulse_stream.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>

namespace {

class LibPulseConnection final : public PulseConnection {
public:
    LibPulseConnection() : loop_(pa_mainloop_new()) {}
    ~LibPulseConnection() override
    {
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_)
            pa_mainloop_free(loop_);
    }
    LibPulseConnection(const LibPulseConnection&) = delete;
    LibPulseConnection& operator=(const LibPulseConnection&) = delete;

    bool Open(const pa_sample_spec& samples, const pa_buffer_attr& attributes, std::string& error)
    {
        if (!loop_)
            return Fail(PA_ERR_INTERNAL, error);
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Korvalindesset");
        if (!context_)
            return Fail(PA_ERR_INTERNAL, error);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
            return Fail(pa_context_errno(context_), error);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state) || !Iterate())
                return Fail(pa_context_errno(context_), error);
        }
        stream_ = pa_stream_new(context_, "Beeps", &samples, nullptr);
        if (!stream_)
            return Fail(pa_context_errno(context_), error);
        // The same flags the simple API sets: the server sizes its own
        // latency to the queue asked for, and keeps the timing fresh so the
        // latency asked after every block needs no round trip of its own.
        const auto flags =
            pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
        pa_stream_set_underflow_callback(
            stream_, [](pa_stream*, void* self) { ++static_cast<LibPulseConnection*>(self)->underruns_; }, this);
        if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0)
            return Fail(pa_context_errno(context_), error);
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state) || !Iterate())
                return Fail(pa_context_errno(context_), error);
        }
    }

    bool Write(const void* data, std::size_t bytes, std::string& error) override
    {
        const auto* next = static_cast<const char*>(data);
        while (bytes > 0) {
            if (!Good())
                return Fail(pa_context_errno(context_), error);
            const std::size_t room = pa_stream_writable_size(stream_);
            if (room == std::size_t(-1))
                return Fail(pa_context_errno(context_), error);
            if (room == 0) {
                // The server has no room yet: wait for its request.
                if (!Iterate())
                    return Fail(PA_ERR_CONNECTIONTERMINATED, error);
                continue;
            }
            const std::size_t part = std::min(room, bytes);
            if (pa_stream_write(stream_, next, part, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return Fail(pa_context_errno(context_), error);
            next += part;
            bytes -= part;
        }
        // Send what was written now, and take in what the server said
        // meanwhile (its requests and timing), without waiting.
        return Dispatch() || Fail(PA_ERR_CONNECTIONTERMINATED, error);
    }

    long Underruns() const override { return underruns_; }

    double HeldSeconds() override
    {
        for (;;) {
            if (!Good())
                return -1.0;
            pa_usec_t held = 0;
            int negative = 0;
            if (pa_stream_get_latency(stream_, &held, &negative) >= 0)
                return negative ? 0.0 : double(held) * 1e-6;
            if (pa_context_errno(context_) != PA_ERR_NODATA || !Iterate())
                return -1.0;
        }
    }

private:
    bool Good() const
    {
        return PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
    }

    // Waits for the server's next word and handles it.
    bool Iterate() { return pa_mainloop_iterate(loop_, 1, nullptr) >= 0; }

    // Handles whatever is ready now, waiting for nothing.
    bool Dispatch()
    {
        for (;;) {
            const int handled = pa_mainloop_iterate(loop_, 0, nullptr);
            if (handled < 0)
                return false;
            if (handled == 0)
                return true;
        }
    }

    static bool Fail(int code, std::string& error)
    {
        error = pa_strerror(code == 0 ? PA_ERR_UNKNOWN : code);
        return false;
    }

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    long underruns_ = 0;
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
        auto connection = std::make_unique<LibPulseConnection>();
        if (!connection->Open(samples, attributes, error))
            return nullptr;
        return connection;
    };
}
