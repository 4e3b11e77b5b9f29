/*
 * Keeps one process-wide flag of whether sound works, guarded by a mutex, with a list of watchers;
 * Report changes the flag and posts each living watcher's callback to its context's thread,
 * dropping watchers whose context is gone, and Retry only asks the output to reopen.
 */
#include "sound/sound_status.h"

#include "sound/sound_output.h"

#include <QMetaObject>
#include <QPointer>
#include <mutex>
#include <utility>
#include <vector>

namespace sound_status {
namespace {

struct Watcher {
    QPointer<QObject> Context;
    std::function<void(bool)> Notify;
};

struct State {
    std::mutex Mutex;
    bool Works = true;
    std::vector<Watcher> Watchers;
};

State& Shared()
{
    static State state;
    return state;
}

} // namespace

bool Works()
{
    State& state = Shared();
    const std::lock_guard lock(state.Mutex);
    return state.Works;
}

void Report(bool works)
{
    State& state = Shared();
    std::vector<Watcher> watchers;
    {
        const std::lock_guard lock(state.Mutex);
        // A repeated report changes nothing and notifies no one.
        if (state.Works == works)
            return;
        state.Works = works;
        std::erase_if(state.Watchers, [](const Watcher& w) { return w.Context.isNull(); });
        // Copied so the callbacks are posted after the lock is released.
        watchers = state.Watchers;
    }
    for (const Watcher& w : watchers) {
        QMetaObject::invokeMethod(
            w.Context.data(), [notify = w.Notify, works] { notify(works); }, Qt::QueuedConnection);
    }
}

void Watch(QObject* context, std::function<void(bool)> notify)
{
    State& state = Shared();
    const std::lock_guard lock(state.Mutex);
    state.Watchers.push_back({context, std::move(notify)});
}

void Retry()
{
    SoundOutput::Instance().Reopen();
}

} // namespace sound_status
