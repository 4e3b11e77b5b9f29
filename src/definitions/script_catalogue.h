#pragma once
// The list of scripts, the lap time of every stage and the programme of a
// chosen script.

#include "definitions/script_settings.h"
#include "definitions/stage_schedule.h"
#include "shell/diagnostic_log.h"

#include <QString>
#include <optional>
#include <string>

// LapTime of every stage from the lap distance and speeds.
void ComputeLapTimes(const ScriptSettings& settings, StageSchedule& schedule);
