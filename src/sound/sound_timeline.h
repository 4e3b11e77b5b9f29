#pragma once
// Where the output's frames stand against the performance counter: the
// timeline a period of beeps is placed on, and the stream's own clock that
// follows the frames the output has rendered.

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

// Ties readings of the performance counter to output frames: the anchor
// reading is the frame the mixer renders next when it is set, and time runs
// on at the output's rate from there. The output's frames follow the
// device's clock, which runs apart from the counter; so the timeline is tied
// again from time to time (Retie), and every moment before the new tie keeps
// the frame it had, so a sound placed for it again lands where it was.
struct SoundTimeline {
    std::int64_t AnchorTicks = 0;
    std::int64_t AnchorFrame = 0;
    std::int64_t Frequency = 0; // counter ticks per second; 0: not anchored
    int Rate = 44100;
    // Moments before RetiedFrom are on EarlierFrame's tie.
    std::int64_t RetiedFrom = std::numeric_limits<std::int64_t>::min();
    std::int64_t EarlierFrame = 0;

    bool Anchored() const { return Frequency > 0; }
    std::int64_t FrameAt(std::int64_t ticks) const;
    // From counter reading from on, the anchor reading stands for
    // anchorFrame; moments before keep their frames.
    void Retie(std::int64_t from, std::int64_t anchorFrame);
};

// Where the output stands against the performance counter. After each block
// the stream notes the frames rendered so far and the counter reading. The
// sink refills its buffer on every pull, so the frames rendered run ahead of
// the counter by an amount that saws up and down by a pull's worth; the top
// of the saw over the last one to two seconds maps any reading to a frame
// not rendered yet. Older notes drop out, so the buffer filled at once when
// the stream opens is soon forgotten and a device clock that runs apart from
// the counter is followed.
//
// When the pulls stop for longer than the sink's buffer lasts (the sound
// server held the stream, the machine stalled) the output falls behind the
// counter: the first pull after the gap refills the empty buffer and tells
// by how much, and the mixer skips that many frames, so every frame keeps
// its moment. A shorter gap is covered by the buffer and costs nothing.
// Thread-safe.
class StreamClock {
public:
    // Pulls further apart than this, or than the output latency when that is
    // longer, are a gap. Shorter hiccups of a loaded machine are left alone:
    // what the first pull after them refills says too little.
    static constexpr double GapSeconds = 0.2;
    // A gap that left the output less than this behind is no loss.
    static constexpr double LossToleranceSeconds = 0.004;

    StreamClock(int rate, std::int64_t frequency);

    void Note(std::int64_t framesRendered, std::int64_t ticks);
    // Where a stream just opened means the output to stand (framesRendered
    // heard at ticks) before the first note tells where it does stand: taken
    // while nothing is known, not counted as a pull. The first note then
    // stands on its own (NoteFirst), or, when the stream was held up before
    // it, is compared with this (Note, Behind).
    void Expect(std::int64_t framesRendered, std::int64_t ticks);
    // A note that replaces whatever was known or expected.
    void NoteFirst(std::int64_t framesRendered, std::int64_t ticks);
    // Before a block of blockFrames is rendered for a pull at ticks: the
    // frames the output fell behind in a gap since the last pull (0 when
    // there was none), to be skipped so the block ends where the top of the
    // saw says.
    std::int64_t LostFrames(std::int64_t framesRendered, std::int64_t blockFrames, std::int64_t ticks) const;
    // How many frames a pull that has rendered framesRendered at ticks stands
    // behind the most advanced pulls (0 or less when level with them).
    double Behind(std::int64_t framesRendered, std::int64_t ticks) const;
    // Forgets where the output stood (it was suspended on purpose, with
    // nothing to play): the next pulls tell afresh.
    void Forget();
    // The frame the output reaches at counter reading ticks; -1 before the
    // first block.
    std::int64_t FrameAt(std::int64_t ticks) const;
    // Pulls noted so far.
    std::int64_t Pulls() const;
    // Waits until a pull is noted after the last Forget (at once when one
    // is), or seconds have passed; true when one is.
    bool WaitForNote(double seconds) const;

    // How long a frame placed now takes to be heard: what the sink holds.
    void SetOutputLatency(double seconds);
    std::int64_t OutputLatencyTicks() const;

private:
    double Frames(std::int64_t ticks) const { return double(ticks) * double(rate_) / double(frequency_); }
    void Start(double lead, std::int64_t ticks);
    void Record(std::int64_t framesRendered, std::int64_t ticks);

    int rate_;
    std::int64_t frequency_;
    mutable std::mutex mutex_;
    mutable std::condition_variable pulled_;
    // Frames rendered minus the counter in frames: the highest of the notes
    // of the current second and of the second before.
    bool known_ = false;
    double currentTop_ = 0.0;
    double previousTop_ = 0.0;
    std::int64_t secondStart_ = 0;
    std::int64_t lastTicks_ = 0;
    std::int64_t pulls_ = 0;
    bool noted_ = false; // a pull was noted since the last Forget

    double latency_ = 0.0;
};
