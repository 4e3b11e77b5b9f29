#include "sound/pulse_stream.h"

#include "platform/clock.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

PulseStream::PulseStream(SoundMixer& mixer, StreamClock& clock, double idleSeconds, double placingLead, Hooks hooks)
    : mixer_(mixer), clock_(clock), placingLead_(placingLead),
      puller_(mixer, clock, MixPuller::Samples::Int16, MixPuller::LateFrames::DroppedByDevice, idleSeconds,
              [this] { idle_ = true; }),
      hooks_(std::move(hooks))
{
    puller_.LeaveNotesToCaller();
    connection_ = Connect();
    if (!connection_) {
        failed_ = true;
        return;
    }
    clock_.SetOutputLatency(QueueSeconds + placingLead_);
    writer_ = std::thread([this] { Write(); });
}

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
    pa_sample_spec samples{};
    samples.format = PA_SAMPLE_S16NE;
    samples.rate = std::uint32_t(format.Rate);
    samples.channels = std::uint8_t(format.Speakers);
    const std::uint32_t bytesPerSecond = std::uint32_t(format.Rate * format.Speakers * 2);
    pa_buffer_attr attributes{};
    attributes.maxlength = std::uint32_t(-1);
    attributes.tlength = std::uint32_t(QueueSeconds * bytesPerSecond) & ~3u;
    // Playing starts with the first block and never stops to fill up again:
    // a late block costs silence, never a shift of everything after it.
    attributes.prebuf = 0;
    attributes.minreq = std::uint32_t(BlockSeconds * bytesPerSecond) & ~3u;
    attributes.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple* connection = pa_simple_new(nullptr, "Korvalindesset", PA_STREAM_PLAYBACK, nullptr, "Beeps", &samples,
                                          nullptr, &attributes, &error);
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

// After a gap in the writes (this program was held up, or the server's
// output was suspended) the server has either dropped what came too late and
// gone on playing on time, so the writes catch up at once and stand level with
// the pulls before the gap; or it held the frames, which now sound late by the
// gap. Which one shows in the server's first readings after the gap (while it
// drops what comes late it reads nothing): when none of three came level
// again, the mix skips what the gap lost. Three, so one stale reading skips
// nothing; no more, so little of what the gap held sounds late before the skip.
void PulseStream::CatchUpAfterGap(std::int64_t now)
{
    if (gapSeen_) {
        gapSeen_ = false;
        readingsToWatch_ = 3;
        leastBehind_ = std::numeric_limits<double>::max();
    }
    if (readingsToWatch_ == 0)
        return;
    leastBehind_ = std::min(leastBehind_, clock_.Behind(mixer_.Position(), now));
    if (--readingsToWatch_ > 0)
        return;
    if (leastBehind_ > BlockSeconds * mixer_.Format().Rate)
        mixer_.Skip(std::int64_t(leastBehind_));
}

void PulseStream::Write()
{
    const auto blockFrames = std::int64_t(BlockSeconds * mixer_.Format().Rate);
    const auto queueFrames = std::int64_t(QueueSeconds * mixer_.Format().Rate);
    std::vector<char> block(std::size_t(queueFrames * puller_.BytesPerFrame()));
    // A fresh connection takes a whole queue in one block, rendered at once:
    // so the first pull stands as far ahead of the speakers as every later
    // one, which renders a block when the server has room for it.
    bool fresh = true;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (suspended_ && connection_) {
                // Nothing is left to play: the connection goes, so the server
                // can rest too.
                pa_simple_free(connection_);
                connection_ = nullptr;
            }
            // A sound placed just as the stream went to rest wakes it too:
            // one may have missed the wake-up, so the mix is looked at for a
            // second. After that only a wake-up comes, and the thread costs
            // nothing while the program is idle.
            const auto rested = std::chrono::steady_clock::now();
            while (!quit_ && suspended_) {
                if (std::chrono::steady_clock::now() - rested < std::chrono::seconds(1))
                    wake_.wait_for(lock, std::chrono::milliseconds(50));
                else
                    wake_.wait(lock);
                if (suspended_ && mixer_.AnyBusy()) {
                    suspended_ = false;
                    clock_.Forget();
                    if (hooks_.Resumed)
                        hooks_.Resumed();
                }
            }
            if (quit_)
                return;
        }
        if (!connection_) {
            fresh = true;
            gapSeen_ = false;
            readingsToWatch_ = 0;
            connection_ = Connect();
            if (!connection_) {
                failed_ = true;
                hooks_.Failed();
                return;
            }
        }
        const std::int64_t pulled = clock_source::Now();
        const std::int64_t bytes = puller_.Pull(block.data(), fresh ? queueFrames : blockFrames, pulled);
        if (fresh) {
            // Until the server tells where the output stands, it is taken to
            // stand where it would if the server played this queue at once.
            // A server that holds the first write (an idle sink that had
            // queued far ahead) then shows as a gap, and the mix catches up.
            clock_.Expect(mixer_.Position(), pulled);
            expecting_ = true;
        }
        fresh = false;
        // A gap shows before the pull (this program was held up) or inside
        // the write (the server stopped taking frames: its output was
        // suspended, so the write waited with it).
        gapSeen_ = gapSeen_ || puller_.LastLost() > 0;
        const std::int64_t writing = clock_source::Now();
        int error = 0;
        const int written = pa_simple_write(connection_, block.data(), std::size_t(bytes), &error);
        if (double(clock_source::Now() - writing) > StreamClock::GapSeconds * double(clock_source::TicksPerSecond()))
            gapSeen_ = true;
        if (written < 0) {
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
        // frame written takes to be heard. The stream clock is told where the
        // output stands from it (the frame written last is heard that long
        // from now), not from when the writes return, which the server's own
        // rhythm decides.
        const pa_usec_t held = pa_simple_get_latency(connection_, &error);
        if (held != pa_usec_t(-1) && held > 0) {
            const double perSecond = double(clock_source::TicksPerSecond());
            const std::int64_t at =
                clock_source::Now() + std::int64_t((double(held) * 1e-6 - QueueSeconds) * perSecond);
            // A reading that puts the output ahead of where it stood is taken
            // only once it has held for half a second: a single stale one
            // would move every sound placed after it.
            const bool ahead = clock_.Behind(mixer_.Position(), at) < -0.002 * mixer_.Format().Rate;
            aheadCount_ = ahead ? aheadCount_ + 1 : 0;
            if (expecting_ && !gapSeen_)
                clock_.NoteFirst(mixer_.Position(), at);
            else if (!ahead || aheadCount_ * BlockSeconds >= 0.5)
                clock_.Note(mixer_.Position(), at);
            expecting_ = false;
            CatchUpAfterGap(at);
        }
    }
}
