#pragma once
// Real-time priority for a thread that must never be late: the thread that
// writes the sound queue. The sound server's own thread runs real-time; a
// writer at normal priority behind a busy machine leaves its queue empty and
// the server plays silence in the middle of a beep. Asked through rtkit where
// the desktop offers it (the way a desktop grants it to an ordinary user),
// else as SCHED_FIFO within the RLIMIT_RTPRIO the user has. Elsewhere than
// Linux nothing is asked here. Tests install a PriorityFake.

#include "platform/scoped_fake.h"

#include <functional>
#include <string>

namespace realtime {

enum class Grant { RtKit, SchedFifo, None };

struct Outcome {
    Grant How = Grant::None;
    int Priority = 0;
    // For the trace: what was granted, or why nothing was.
    std::string Text;
    bool Granted() const { return How != Grant::None; }
};

// The priority asked for: low among real-time ones, above every ordinary
// thread, below the sound server's own (rtkit's limit is 20).
inline constexpr int WantedPriority = 10;

// Raises the calling thread to real-time priority, where it can; says how.
Outcome RaiseThisThread();

struct PriorityFake : ScopedFake<PriorityFake> {
    std::function<Outcome()> Raise;
};

} // namespace realtime
