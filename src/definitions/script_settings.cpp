/*
 * Stage-indexed defaults, 22 entries each with stage 0 included, which RestoreScriptDefaults
 * copies into a script's settings.
 */
#include "definitions/script_settings.h"

const std::array<float, StageCount> StandardStageSpeed = {
    8.0f,  8.0f,  9.0f,  9.5f,  10.0f, 10.5f, 11.0f, 11.5f, 12.0f, 12.5f, 13.0f,
    13.5f, 14.0f, 14.5f, 15.0f, 15.5f, 16.0f, 16.5f, 17.0f, 17.5f, 18.0f, 18.5f,
};

const std::array<std::int32_t, StageCount> DefaultStageLaps = {
    7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 15,
};
