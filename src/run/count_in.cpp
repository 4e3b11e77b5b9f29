/*
 * Times the count-in on a tick counter: Begin fixes the first figure's moment and the tick rate,
 * and each later figure and the end follow one second apart.
 */
#include "run/count_in.h"

#include <algorithm>
#include <cmath>

void CountIn::Begin(std::int64_t now, std::int64_t ticksPerSecond)
{
    second_ = std::max<std::int64_t>(1, ticksPerSecond);
    first_ = now + std::llround(LeadSeconds * double(second_));
    active_ = true;
}

std::int64_t CountIn::FigureTicks(int figure) const
{
    // With first_ 1300 and second_ 1000, figure 3 falls at 1300, figure 1 at 3300, and the end at
    // 4300.
    return first_ + std::int64_t(Figures - std::clamp(figure, 0, Figures)) * second_;
}

int CountIn::FigureAt(std::int64_t now) const
{
    if (!active_ || now >= EndTicks())
        return 0;
    for (int figure = 1; figure < Figures; ++figure)
        if (now >= FigureTicks(figure))
            return figure;
    return Figures;
}
