#pragma once
// The count-in before a run: Start shows 3, 2, 1 for a second each on the
// gym display (and the voice says them where the script has it speak), and
// the run begins at its end: the beep clock is anchored there, the start
// signal sounds then and the journal records the start then. The figures
// begin a short lead after the click, so the sound output is awake for the
// first one.

#include <cstdint>

class CountIn {
public:
    static constexpr int Figures = 3;          // 3, 2, 1
    static constexpr double LeadSeconds = 0.3; // from the click to the first figure

    // Counts in from the click at counter reading now.
    void Begin(std::int64_t now, std::int64_t ticksPerSecond);
    void Cancel() { active_ = false; }
    bool Active() const { return active_; }

    // The counter reading at which figure (3, 2 or 1) is shown and said.
    std::int64_t FigureTicks(int figure) const;
    // The counter reading at which the run begins.
    std::int64_t EndTicks() const { return FigureTicks(0); }
    // The figure shown at counter reading now: 3 from the click on, then 2
    // and 1; 0 when not counting in or once the end has come.
    int FigureAt(std::int64_t now) const;

private:
    bool active_ = false;
    std::int64_t first_ = 0;  // the moment of the first figure
    std::int64_t second_ = 1; // counter ticks in a second
};
