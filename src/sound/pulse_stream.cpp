#include "sound/pulse_stream.h"

#include "platform/clock.h"
#include "platform/realtime_priority.h"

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
    writer_ = std::thread([this] {
        Start();
        if (!failed_)
            Write();
    });
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return started_; });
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
}

// On the writer's thread: its priority first, as that decides the queue.
void PulseStream::Start()
{
    const realtime::Outcome priority = realtime::RaiseThisThread();
    priorityText_ = priority.Text;
    queue_ = priority.Granted() ? QueueSeconds : LongQueueSeconds;
    const bool connected = Connect();
    if (connected)
        clock_.SetOutputLatency(queue_ + placingLead_);
    failed_ = !connected;
    {
        const std::lock_guard lock(mutex_);
        started_ = true;
    }
    wake_.notify_all();
}

bool PulseStream::Connect()
{
    connection_.reset();
    connectionUnderruns_ = 0;
    if (hooks_.Connect)
        connection_ = hooks_.Connect(mixer_.Format(), queue_, BlockSeconds, error_);
    else
        error_ = "no way to the sound server";
    return connection_ != nullptr;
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

// Where the writer came late (the server played silence for the frames it
// had no block for), the block now written begins with frames already past,
// which the server drops. A sound due there would be heard without its
// beginning: it starts instead on the first frame the server plays of this
// block (a block on from the frame heard now, to be sure), whole.
void PulseStream::StartLateSoundsWhole(std::int64_t now)
{
    const std::int64_t ahead = clock_.FrameAt(now);
    if (ahead < 0 || expecting_)
        return;
    const int rate = mixer_.Format().Rate;
    const std::int64_t heard = ahead - std::int64_t(queue_ * rate);
    if (heard <= mixer_.Position())
        return;
    mixer_.StartLate(heard + std::int64_t(BlockSeconds * rate));
}

void PulseStream::Write()
{
    const int rate = mixer_.Format().Rate;
    const auto blockFrames = std::int64_t(BlockSeconds * rate);
    const auto queueFrames = std::int64_t(queue_ * rate);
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
                connection_.reset();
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
            if (!Connect()) {
                failed_ = true;
                hooks_.Failed();
                return;
            }
        }
        const std::int64_t pulled = clock_source::Now();
        if (!fresh)
            StartLateSoundsWhole(pulled);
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
        const bool written = connection_->Write(block.data(), std::size_t(bytes), error_);
        if (double(clock_source::Now() - writing) > StreamClock::GapSeconds * double(clock_source::TicksPerSecond()))
            gapSeen_ = true;
        const long underruns = connection_->Underruns();
        underruns_ += underruns - connectionUnderruns_;
        connectionUnderruns_ = underruns;
        if (!written) {
            connection_.reset();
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
        const double held = connection_->HeldSeconds();
        if (held > 0.0) {
            const double perSecond = double(clock_source::TicksPerSecond());
            const std::int64_t at = clock_source::Now() + std::int64_t((held - queue_) * perSecond);
            // A reading that puts the output ahead of where it stood is taken
            // only once it has held for half a second: a single stale one
            // would move every sound placed after it.
            const bool ahead = clock_.Behind(mixer_.Position(), at) < -0.002 * rate;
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
