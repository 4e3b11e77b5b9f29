#pragma once
// The per-stage lap times derived from the chosen script, and the programme
// of start, run and rest steps that a run follows.

#include "definitions/script_settings.h"

#include <array>
#include <cstdint>

struct StageSchedule {
    std::array<float, StageCount> LapTime{}; // seconds per lap, stages 0 to 21
};

struct ProgrammeStep {
    char Kind = ' '; // 'S' start stage, 'R' run laps, 'P' rest seconds, other: end
    std::int32_t Value = 0;
};

inline constexpr int ProgrammeSteps = 1001; // steps 0 to 1000

struct TestProgramme {
    std::array<ProgrammeStep, ProgrammeSteps> Steps{};
};
