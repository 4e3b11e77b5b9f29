/*
 * Gives the processor time of the process or of the calling thread in seconds, from
 * GetProcessTimes and GetThreadTimes on Windows and from clock_gettime elsewhere. Each figure is
 * kernel plus user time, and it is 0 when the Windows call fails.
 */
#pragma once
// Processor time used by this process or this thread, in seconds, on every
// platform the program builds for.

#if defined(_WIN32)
#include <windows.h>
#else
#include <ctime>
#endif

namespace benchclock {

#if defined(_WIN32)
inline double FileTimeSeconds(const FILETIME& time)
{
    // FILETIME holds a count of 100 ns units split into two 32-bit halves; the high half is
    // shifted up and joined with the low one, so 10,000,000 units give 1.0 s.
    const unsigned long long hundredNs =
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return double(hundredNs) * 1e-7;
}

inline double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

inline double ThreadCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}
#else
inline double ClockSeconds(clockid_t clock)
{
    timespec ts{};
    // The result is not checked; if the call fails, ts keeps its zeroed value and the time reads
    // as 0.
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double ProcessCpuSeconds()
{
    return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
inline double ThreadCpuSeconds()
{
    return ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
}
#endif

} // namespace benchclock
