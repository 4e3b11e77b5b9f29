/*
 * Plays the mix through a PulseAudio simple connection on a writer thread. Each pass pulls one
 * block of 16-bit samples from MixPuller and writes it, blocking until the server takes it. When
 * the puller reports idle and ShouldRest agrees, the stream suspends, drops its connection and
 * polls until Resume or a busy mixer wakes it, then reconnects. mutex_ guards quit_ and
 * suspended_. The measured server latency keeps the stream clock's output latency up to date.
 */
#include "platform/pulse_stream.h"

#include "platform/clock.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <vector>

PulseStream::PulseStream(SoundMixer& mixer, StreamClock& clock, double idleSeconds, double placingLead, Hooks hooks)
    : mixer_(mixer),
      clock_(clock),
      placingLead_(placingLead),
      puller_(mixer, clock, MixPuller::Samples::Int16, idleSeconds, [this] { idle_ = true; }),
      hooks_(std::move(hooks)),
      latency_(QueueSeconds)
{
    // When the connection fails no writer thread starts; failed_ is set and error_ holds the
    // server's text.
    connection_ = Connect();
    if (!connection_) {
        failed_ = true;
        return;
    }
    // Until the first measurement, the latency is taken as the full queue plus the placing lead.
    clock_.SetOutputLatency(QueueSeconds + placingLead_);
    writer_ = std::thread([this] { Write(); });
}

// quit_ is set under the lock so the waiting loop sees it, and the thread is joined before the
// connection it writes to is freed.
PulseStream::~PulseStream()
{
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
    if (connection_)
        pa_simple_free(connection_);
}

pa_simple* PulseStream::Connect()
{
    const SoundFormat& format = mixer_.Format();
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = std::uint32_t(format.Rate);
    spec.channels = std::uint8_t(format.Speakers);
    const std::uint32_t bytesPerSecond = std::uint32_t(format.Rate * format.Speakers * 2);
    pa_buffer_attr attributes{};
    attributes.maxlength = std::uint32_t(-1);
    // The target queue is QueueSeconds of bytes, rounded down to a multiple of four.
    attributes.tlength = std::uint32_t(QueueSeconds * bytesPerSecond) & ~3u;
    // Playing starts with the first block and never stops to fill up again:
    // a late block costs silence, never a shift of everything after it.
    attributes.prebuf = 0;
    // The server asks for more data a block at a time, matching the size Write pulls.
    attributes.minreq = std::uint32_t(BlockSeconds * bytesPerSecond) & ~3u;
    attributes.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple* connection = pa_simple_new(nullptr, "Korvalindesset", PA_STREAM_PLAYBACK, nullptr, "Beeps",
                                          &spec, nullptr, &attributes, &error);
    if (!connection)
        error_ = pa_strerror(error);
    return connection;
}

bool PulseStream::Suspended() const
{
    const std::lock_guard lock(mutex_);
    return suspended_;
}

void PulseStream::Resume()
{
    {
        const std::lock_guard lock(mutex_);
        suspended_ = false;
    }
    wake_.notify_all();
}

double PulseStream::LatencySeconds() const { return latency_; }

void PulseStream::Write()
{
    const auto blockFrames = std::int64_t(BlockSeconds * mixer_.Format().Rate);
    std::vector<char> block(std::size_t(blockFrames * puller_.BytesPerFrame()));
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (suspended_ && connection_) {
                // Nothing is left to play: the connection goes, so the server
                // can rest too.
                pa_simple_free(connection_);
                connection_ = nullptr;
            }
            // A sound placed just as the stream went to rest wakes it too.
            while (!quit_ && suspended_) {
                // The timed wait lets a mixer that turns busy wake the stream even when Resume is
                // never called.
                wake_.wait_for(lock, std::chrono::milliseconds(50));
                if (suspended_ && mixer_.AnyBusy()) {
                    suspended_ = false;
                    // The clock forgets its old readings, since the time spent suspended broke the
                    // timeline.
                    clock_.Forget();
                    if (hooks_.Resumed)
                        hooks_.Resumed();
                }
            }
            if (quit_)
                return;
        }
        // The connection freed for the rest is made again here; failing now calls the Failed hook
        // and ends the thread.
        if (!connection_) {
            connection_ = Connect();
            if (!connection_) {
                failed_ = true;
                hooks_.Failed();
                return;
            }
        }
        const std::int64_t bytes = puller_.Pull(block.data(), blockFrames, clock_source::Now());
        int error = 0;
        if (pa_simple_write(connection_, block.data(), std::size_t(bytes), &error) < 0) {
            error_ = pa_strerror(error);
            failed_ = true;
            hooks_.Failed();
            return;
        }
        if (idle_) {
            idle_ = false;
            if (hooks_.ShouldRest()) {
                const std::lock_guard lock(mutex_);
                suspended_ = true;
            }
        }
        // What the server holds after a block is written: how long the last
        // frame written takes to be heard. Averaged over half a second.
        const pa_usec_t held = pa_simple_get_latency(connection_, &error);
        if (held != pa_usec_t(-1)) {
            heldSum_ += double(held) / 1e6;
            // The average is published once the blocks cover half a second, plus the placing lead,
            // then the sums restart.
            if (++heldCount_ * BlockSeconds >= 0.5) {
                latency_ = heldSum_ / double(heldCount_);
                clock_.SetOutputLatency(latency_ + placingLead_);
                heldSum_ = 0.0;
                heldCount_ = 0;
            }
        }
    }
}
