#pragma once
// The timing rules of the frame loop: seconds between counter readings, when
// a runner frame is due, how long the loop may sleep before its next pass,
// and which end of the track a rest is at.

#include "definitions/stage_schedule.h"

#include <cstdint>

// Seconds from one counter reading to another; not a number when the counter
// has no frequency.
double CounterSeconds(std::int64_t from, std::int64_t to, std::int64_t frequency);

// The lap time of a stage; not a number for a stage outside the schedule.
double StageLapTime(const StageSchedule& schedule, int stage);

// A frame is due when more than a thirtieth of the lap time has passed since
// the last one. A lap time that is not a positive number never has a frame.
bool FrameDue(double secondsSinceFrame, double lapTime);

// How long the frame loop waits before its next pass, in milliseconds: until
// just past the moment the next frame is due, at least 1 and at most
// FramePassMaxWait, so that a rest, a pause or the end of the run is noticed
// at once.
inline constexpr int FramePassMaxWait = 10;
int NextPassDelay(double secondsSinceFrame, double lapTime);

// How often the loop looks again while it waits for a rest or a pause to end.
inline constexpr int FrameWaitPoll = 20;

// True when the runners rest at the right end: total laps, taken to the
// nearest integer (halves to even), is odd.
bool RestAtRightEnd(float totalLaps);
