#pragma once
// A write past the process's file-size limit must fail with an error the
// program reports, not end the program.

namespace platform_signals {
// Ignores SIGXFSZ on Unix (nothing to do elsewhere); call once at start.
void IgnoreFileSizeSignal();
} // namespace platform_signals
