/*
 * Builds the run's two diagnostic log lines from number texts: a stage line with its lap time, and
 * a beep line with its timing and the runner's x.
 */
#include "run/run_trace.h"

#include "definitions/line_fields.h"
#include "platform/number_text.h"

std::string StageLogLine(std::int32_t stage, float lapTime)
{
    std::string line("Stage ");
    line += IntToText(stage);
    line += "   Interval ";
    line += numtext::FixedWidth(double(lapTime), 4, 3);
    return line;
}

std::string BeepLogLine(double seconds, std::int32_t gfxTickCount, std::int32_t runnerX)
{
    std::string line(" ");
    line += numtext::Scientific23(seconds);
    line += ' ';
    line += IntToText(gfxTickCount);
    line += ' ';
    line += IntToText(runnerX);
    return line;
}
