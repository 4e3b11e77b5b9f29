/*
 * Raises the calling thread to real-time scheduling on Linux. With D-Bus built in, it first asks
 * rtkit over the system bus, after capping RLIMIT_RTTIME as rtkit requires. Otherwise, or when
 * rtkit refuses, it sets SCHED_FIFO itself, clamped to RLIMIT_RTPRIO and reset in forked children.
 * Each path fills an Outcome with the grant, the priority and a trace text, and an rtkit failure
 * reason is carried into the final message. Off Linux, Raise only reports normal priority, and
 * RaiseThisThread answers from an installed PriorityFake whose Raise is set before calling Raise.
 */
#include "platform/realtime_priority.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#if KV_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif
#endif

namespace realtime {
namespace {

#if defined(Q_OS_LINUX)

#ifndef SCHED_RESET_ON_FORK
// Fallback definition for system headers that lack this flag; it is ORed into the policy passed to
// pthread_setschedparam.
#define SCHED_RESET_ON_FORK 0x40000000
#endif

#if KV_HAVE_DBUS
// rtkit hands out real-time priority to a thread of a process that limits its
// own real-time CPU time (RLIMIT_RTTIME), so a runaway thread is stopped
// rather than the machine: 200 ms without a blocking call, rtkit's own limit.
bool LimitRealtimeRunning()
{
    constexpr rlim_t limit = 200000; // microseconds
    rlimit current{};
    // A hard limit already at or below 200000 microseconds satisfies rtkit, so nothing is changed;
    // an unprivileged process cannot raise a hard limit again once lowered.
    if (getrlimit(RLIMIT_RTTIME, &current) == 0 && current.rlim_max <= limit)
        return true;
    const rlimit wanted{limit, limit};
    return setrlimit(RLIMIT_RTTIME, &wanted) == 0;
}

bool AskRtKit(int priority, std::string& why)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        why = "no system bus";
        return false;
    }
    if (!LimitRealtimeRunning()) {
        why = "RLIMIT_RTTIME cannot be set";
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
                                                       "org.freedesktop.RealtimeKit1", "MakeThreadRealtime");
    // The thread is named by its kernel thread id from gettid, not by pthread_self.
    call << quint64(::syscall(SYS_gettid)) << quint32(priority);
    // Blocks for up to 2000 ms; a timeout or refusal comes back as an error reply, whose message
    // becomes the reason.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    why = "rtkit: " + reply.errorMessage().toStdString();
    return false;
}
#endif

Outcome Raise()
{
    Outcome outcome;
    std::string why;
#if KV_HAVE_DBUS
    if (AskRtKit(WantedPriority, why)) {
        outcome.How = Grant::RtKit;
        outcome.Priority = WantedPriority;
        outcome.Text = "real-time priority " + std::to_string(WantedPriority) + " through rtkit";
        return outcome;
    }
#endif
    // Within what the user may have; a privileged user may have any.
    rlimit allowed{};
    int priority = WantedPriority;
    // E.g. WantedPriority 10 with RLIMIT_RTPRIO 5 gives 5; an infinite limit, or 0, leaves 10.
    if (getrlimit(RLIMIT_RTPRIO, &allowed) == 0 && allowed.rlim_cur != RLIM_INFINITY && allowed.rlim_cur > 0)
        priority = std::min(priority, int(allowed.rlim_cur));
    sched_param parameters{};
    parameters.sched_priority = priority;
    // A child process never inherits it.
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &parameters);
    if (error == 0) {
        outcome.How = Grant::SchedFifo;
        outcome.Priority = priority;
        outcome.Text = "real-time priority " + std::to_string(priority) + " as SCHED_FIFO";
        return outcome;
    }
    // E.g. "normal priority (no system bus; SCHED_FIFO refused: Operation not permitted)".
    outcome.Text = "normal priority (" + (why.empty() ? std::string() : why + "; ") +
                   "SCHED_FIFO refused: " + std::strerror(error) + ")";
    return outcome;
}

#else

Outcome Raise()
{
    Outcome outcome;
    outcome.Text = "normal priority (no real-time request on this system)";
    return outcome;
}

#endif

} // namespace

Outcome RaiseThisThread()
{
    // A fake installed without Raise set leaves the real request in place.
    if (const PriorityFake* fake = PriorityFake::Installed(); fake && fake->Raise)
        return fake->Raise();
    return Raise();
}

} // namespace realtime
