/*
 * Maps counter readings to output frames two ways: SoundTimeline by a fixed anchor and rate,
 * keeping an earlier tie for moments before a retie, and StreamClock by the highest lead of frames
 * rendered over counter frames seen this second and the one before. StreamClock members take
 * mutex_, and Note and NoteFirst wake WaitForNote only after releasing it.
 */
#include "sound/sound_timeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>

std::int64_t SoundTimeline::FrameAt(std::int64_t ticks) const
{
    if (!Anchored())
        return 0;
    const double seconds = double(ticks - AnchorTicks) / double(Frequency);
    // Half a second past the anchor at Frequency 1000000000 and Rate 44100 gives the anchor frame
    // plus 22050; moments before RetiedFrom add to EarlierFrame instead.
    return (ticks < RetiedFrom ? EarlierFrame : AnchorFrame) + std::llround(seconds * double(Rate));
}

void SoundTimeline::Retie(std::int64_t from, std::int64_t anchorFrame)
{
    // AnchorTicks stays, so only the frame it stands for moves; the old frame serves moments
    // before from.
    EarlierFrame = AnchorFrame;
    RetiedFrom = from;
    AnchorFrame = anchorFrame;
}

StreamClock::StreamClock(int rate, std::int64_t frequency)
    : rate_(std::max(rate, 1)), frequency_(frequency > 0 ? frequency : 1000000000)
{
}

void StreamClock::Note(std::int64_t framesRendered, std::int64_t ticks)
{
    Record(framesRendered, ticks);
    pulled_.notify_all();
}

void StreamClock::Record(std::int64_t framesRendered, std::int64_t ticks)
{
    const std::lock_guard lock(mutex_);
    lastTicks_ = ticks;
    ++pulls_;
    noted_ = true;
    const double lead = double(framesRendered) - Frames(ticks);
    const std::int64_t passed = ticks - secondStart_;
    // Starts afresh when nothing is known, after two seconds without a roll-over, or when the
    // counter ran backward.
    if (!known_ || passed >= 2 * frequency_ || passed < 0) {
        // After a gap of two seconds and more where the output stands is still
        // known (only a suspension on purpose forgets it): the frames lost in
        // the gap were skipped before this block, or the device dropped them.
        const bool keep = known_ && passed >= 0;
        Start(keep ? std::max({currentTop_, previousTop_, lead}) : lead, ticks);
        return;
    }
    // Once a second the current top becomes the previous one, so a note leaves the saw's top after
    // one to two seconds.
    if (passed >= frequency_) {
        previousTop_ = currentTop_;
        currentTop_ = lead;
        secondStart_ = ticks;
    }
    currentTop_ = std::max(currentTop_, lead);
}

void StreamClock::Expect(std::int64_t framesRendered, std::int64_t ticks)
{
    const std::lock_guard lock(mutex_);
    if (!known_)
        Start(double(framesRendered) - Frames(ticks), ticks);
}

void StreamClock::NoteFirst(std::int64_t framesRendered, std::int64_t ticks)
{
    {
        const std::lock_guard lock(mutex_);
        ++pulls_;
        noted_ = true;
        Start(double(framesRendered) - Frames(ticks), ticks);
    }
    pulled_.notify_all();
}

void StreamClock::Start(double lead, std::int64_t ticks)
{
    known_ = true;
    lastTicks_ = secondStart_ = ticks;
    currentTop_ = previousTop_ = lead;
}

std::int64_t StreamClock::LostFrames(std::int64_t framesRendered, std::int64_t blockFrames, std::int64_t ticks) const
{
    const std::lock_guard lock(mutex_);
    // The gap in ticks: with a latency of 0.15 s it is 0.2 s, with 0.3 s it is 0.3 s.
    const double gap = std::max(GapSeconds, latency_) * double(frequency_);
    if (!known_ || double(ticks - lastTicks_) <= gap)
        return 0;
    const double behind = std::max(currentTop_, previousTop_) - (double(framesRendered + blockFrames) - Frames(ticks));
    // At 44100 frames a second the tolerance is about 176 frames; a shortfall below that skips
    // nothing.
    return behind > LossToleranceSeconds * rate_ ? std::int64_t(std::llround(behind)) : 0;
}

double StreamClock::Behind(std::int64_t framesRendered, std::int64_t ticks) const
{
    const std::lock_guard lock(mutex_);
    return known_ ? std::max(currentTop_, previousTop_) - (double(framesRendered) - Frames(ticks)) : 0.0;
}

void StreamClock::Forget()
{
    const std::lock_guard lock(mutex_);
    known_ = false;
    noted_ = false;
}

std::int64_t StreamClock::FrameAt(std::int64_t ticks) const
{
    const std::lock_guard lock(mutex_);
    // Rounded up, so the frame returned is a whole frame not yet reached.
    return known_ ? std::int64_t(std::ceil(std::max(currentTop_, previousTop_) + Frames(ticks))) : -1;
}

std::int64_t StreamClock::Pulls() const
{
    const std::lock_guard lock(mutex_);
    return pulls_;
}

bool StreamClock::WaitForNote(double seconds) const
{
    std::unique_lock lock(mutex_);
    return pulled_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return noted_; });
}

void StreamClock::SetOutputLatency(double seconds)
{
    const std::lock_guard lock(mutex_);
    latency_ = std::max(seconds, 0.0);
}

std::int64_t StreamClock::OutputLatencyTicks() const
{
    const std::lock_guard lock(mutex_);
    return std::llround(latency_ * double(frequency_));
}
