/*
 * On Unix, SIGXFSZ is ignored, so an oversized write fails instead of ending the process.
 */
#include "platform/file_size_signal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace platform_signals {

void IgnoreFileSizeSignal()
{
#ifdef Q_OS_UNIX
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace platform_signals
