#pragma once
// What the benchmarks share besides the processor time: the p99 of a set of
// figures and a wait that keeps the program's events going.

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace benchstats {

// The 99th percentile of figures sorted ascending, by nearest rank; 0 for none.
inline double SortedPercentile99(const std::vector<double>& sorted)
{
    const std::size_t n = sorted.size();
    return n == 0 ? 0.0 : sorted[std::min(n - 1, std::size_t(std::ceil(0.99 * double(n))) - 1)];
}

// Waits ms milliseconds while the program's timers and the sound stream go on.
inline void WaitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace benchstats
