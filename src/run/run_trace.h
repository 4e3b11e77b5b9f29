#pragma once
// The lines a run writes to the diagnostic log.

#include <cstdint>
#include <string>

// "Stage " + stage + "   Interval " + the lap time with width 4 and 3 decimals.
std::string StageLogLine(std::int32_t stage, float lapTime);

// A beep: a blank, the seconds since the last beep in the 23-character
// exponent format, a blank, the frame-loop entries since, a blank, the
// runner's x.
std::string BeepLogLine(double seconds, std::int32_t gfxTickCount, std::int32_t runnerX);
