/*
 * Names the voice clips and places them as frame offsets, at the output's rate, into the span that
 * a beep, a run signal, a rest or an exit cue leaves. Each At… call picks the clips its switches
 * allow and lets Place lay them end to end. Announced levels are remembered, so a run signal does
 * not repeat a level already said. Handed and Withdrawn undo an announcement whose clip was
 * recalled before it began.
 */
#include "run/voice_schedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::string VoiceClipName(VoiceCue cue, int level)
{
    switch (cue) {
    case VoiceCue::Level:
        return "Voice Level " + std::to_string(level) + ".wav";
    case VoiceCue::Rest:
        return "Voice Rest.wav";
    case VoiceCue::GetReady:
        return "Voice Get Ready.wav";
    case VoiceCue::Go:
        return "Voice Go.wav";
    case VoiceCue::Count:
        return "Voice Count " + std::to_string(level) + ".wav";
    }
    // Reached only with a value outside the enum, which gives an empty name.
    return {};
}

std::vector<std::string> AllVoiceClipNames()
{
    std::vector<std::string> names;
    // 27 names in all: the 21 levels, the three fixed cues, then the counts 3, 2 and 1.
    for (int level = 1; level <= 21; ++level)
        names.push_back(VoiceClipName(VoiceCue::Level, level));
    for (const VoiceCue cue : {VoiceCue::Rest, VoiceCue::GetReady, VoiceCue::Go})
        names.push_back(VoiceClipName(cue));
    for (int figure = 3; figure >= 1; --figure)
        names.push_back(VoiceClipName(VoiceCue::Count, figure));
    return names;
}

// A rate of 0 or less falls back to 44100 frames per second.
VoiceSchedule::VoiceSchedule(VoiceSwitches switches, int rate,
                             std::function<std::int64_t(const std::string&)> clipFrames)
    : switches_(switches), rate_(rate > 0 ? rate : 44100), clipFrames_(std::move(clipFrames))
{
}

std::int64_t VoiceSchedule::Frames(double seconds) const
{
    return std::llround(seconds * double(rate_));
}

void VoiceSchedule::Reset()
{
    announcedStage_ = 0;
    stageBefore_ = 0;
    levelClip_.clear();
    levelStartTicks_ = -1;
}

void VoiceSchedule::Announce(int stage)
{
    // The stage before is kept so that Withdrawn can put it back.
    stageBefore_ = announcedStage_;
    announcedStage_ = stage;
    levelClip_ = VoiceClipName(VoiceCue::Level, stage);
    levelStartTicks_ = -1;
}

void VoiceSchedule::Handed(const std::string& fileName, std::int64_t startTicks)
{
    if (!levelClip_.empty() && fileName == levelClip_)
        levelStartTicks_ = startTicks;
}

void VoiceSchedule::Withdrawn(std::int64_t nowTicks)
{
    // Only a level clip that was handed in but had not started by nowTicks counts as unsaid; one
    // already playing keeps its announcement.
    if (levelStartTicks_ >= 0 && nowTicks < levelStartTicks_)
        announcedStage_ = stageBefore_;
    levelClip_.clear();
    levelStartTicks_ = -1;
}

std::vector<SpokenClip> VoiceSchedule::Place(const std::vector<std::string>& names, std::int64_t from,
                                             std::int64_t limit) const
{
    std::vector<SpokenClip> said;
    const std::int64_t lastEnd = limit - Frames(ClearanceSeconds);
    std::int64_t frame = std::max<std::int64_t>(from, 0);
    for (const std::string& name : names) {
        const std::int64_t length = clipFrames_ ? clipFrames_(name) : -1;
        // A clip of unknown length, or one that would end past the limit less the clearance, is
        // skipped, but later, shorter clips may still fit: with 1000 usable frames and clips of
        // 600, 600 and 300, the first goes at 0, the second is skipped and the third goes at 600.
        if (length < 0 || frame + length > lastEnd)
            continue;
        said.push_back({name, frame});
        frame += length;
    }
    return said;
}

std::vector<SpokenClip> VoiceSchedule::AtStageBeep(int newStage, std::int64_t beepFrames, std::int64_t lapFrames)
{
    if (!switches_.Levels || newStage < 1)
        return {};
    // The stage counts as announced even when its clip does not fit in the lap.
    Announce(newStage);
    return Place({VoiceClipName(VoiceCue::Level, newStage)}, beepFrames, lapFrames);
}

std::vector<SpokenClip> VoiceSchedule::AtRunSignal(int stage, bool afterRest, std::int64_t signalFrames,
                                                   std::int64_t lapFrames)
{
    std::vector<std::string> names;
    if (afterRest && switches_.Breaks)
        names.push_back(VoiceClipName(VoiceCue::Go));
    if (switches_.Levels && stage >= 1 && stage != announcedStage_) {
        names.push_back(VoiceClipName(VoiceCue::Level, stage));
        Announce(stage);
    }
    return Place(names, signalFrames, lapFrames);
}

std::vector<SpokenClip> VoiceSchedule::AtRestBegin(std::int64_t beepFrames, std::int64_t restFrames)
{
    if (!switches_.Breaks)
        return {};
    return Place({VoiceClipName(VoiceCue::Rest)}, beepFrames, restFrames);
}

std::vector<SpokenClip> VoiceSchedule::AtExitCue(std::int64_t leftFrames)
{
    if (!switches_.Breaks)
        return {};
    return Place({VoiceClipName(VoiceCue::GetReady)}, Frames(GetReadyDelaySeconds), leftFrames);
}
