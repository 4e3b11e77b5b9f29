#pragma once
// The run in progress: flags, stage and lap counters, VO2 max, programme
// position, runner position and pose, and counter stamps.

#include <cstdint>

struct RunState {
    bool Running = false;
    bool Paused = false;
    bool Resting = false;
    bool RunStepActive = false;
    bool StageChanged = false;
    std::int32_t Stage = 1;
    float TotalLaps = 0.0f;
    double SecondsRun = 0.0; // the lap times of the laps completed since Start
    float LapInStage = 0.0f;
    float Vo2Max = 0.0f;
    std::int32_t LevelEquivalent = 1;
    std::int32_t ProgrammePos = 0;
    std::int32_t RunLapsLeft = 0;
    std::int32_t RunnerPose = 1;
    std::int32_t RunnerX = 100;
    std::int32_t RunnerY = 300;
    std::int32_t RunnerDirection = 1;
    float LapElapsed = 0.0f;
    std::int32_t TrackLength = 0;
    std::int32_t GfxTickCount = 0;
    std::int64_t LastBeepCount = 0;
    std::int64_t LastFrameCount = 0;
};
