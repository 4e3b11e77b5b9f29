#pragma once
// The timer that hands a clock's next sound to the output ahead of its
// moment: precise and single-shot, made once, when the clock is first given
// its hand-ahead hooks.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

inline void MakeHandAheadTimer(std::unique_ptr<QTimer>& timer, std::function<void()> due)
{
    if (timer)
        return;
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, std::move(due));
}
