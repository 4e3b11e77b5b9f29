#pragma once
// What the voice says during a run, and where each clip goes. "Level N" is
// said after the beep that begins a new stage (and after the signal that
// starts a run or ends a rest on a stage not yet announced); around a
// programme's rests "Rest" follows the beep that begins the rest, "Get ready"
// follows the exit cue, and "Go" follows the signal to run again.
//
// A clip starts on the frame where the sound before it ends, and is said only
// when it ends a clearance before the next beep; otherwise it is left out.
// Frames count from the moment of the sound the clips follow, at the rate the
// clips' lengths are given in. Several clips after one sound follow one
// another.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class VoiceCue { Level, Rest, GetReady, Go, Count };

// The file of a clip in the program folder: "Voice Level 7.wav",
// "Voice Rest.wav", "Voice Get Ready.wav", "Voice Go.wav", and the figures
// of the count-in before Start, "Voice Count 3.wav" to "Voice Count 1.wav".
std::string VoiceClipName(VoiceCue cue, int level = 0);
// Every clip the voice may say, levels 1 to 21 first, the count-in last.
std::vector<std::string> AllVoiceClipNames();

// What a script asks the voice to say.
struct VoiceSwitches {
    bool Levels = false; // "Level N" at each new stage
    bool Breaks = false; // "Rest", "Get ready", "Go" around the rests
};

struct SpokenClip {
    std::string FileName;
    std::int64_t Frame = 0; // from the moment of the sound it follows
    bool operator==(const SpokenClip&) const = default;
};

class VoiceSchedule {
public:
    // A clip must end this long before the next beep.
    static constexpr double ClearanceSeconds = 0.1;
    // "Get ready" starts this long after the exit cue's moment, so it is
    // handed in ahead of its frame when the exit cue's timer ticks.
    static constexpr double GetReadyDelaySeconds = 0.3;

    // clipFrames gives a clip's length in frames at rate; a negative length
    // (a clip that cannot be read) is never said.
    VoiceSchedule(VoiceSwitches switches, int rate, std::function<std::int64_t(const std::string&)> clipFrames);

    const VoiceSwitches& Switches() const { return switches_; }
    int Rate() const { return rate_; }
    std::int64_t Frames(double seconds) const;

    // A run starts: no stage has been announced yet.
    void Reset();

    // The beep that completes a stage begins newStage; it lasts beepFrames,
    // and the next beep comes lapFrames after it.
    std::vector<SpokenClip> AtStageBeep(int newStage, std::int64_t beepFrames, std::int64_t lapFrames);
    // The signal to run at Start (afterRest false) or at the end of a rest:
    // "Go" after a rest when breaks are spoken, then "Level N" when the
    // stage has not been announced.
    std::vector<SpokenClip> AtRunSignal(int stage, bool afterRest, std::int64_t signalFrames, std::int64_t lapFrames);
    // A rest begins with the beep of beepFrames; it ends (with the signal to
    // run) restFrames after that beep's moment.
    std::vector<SpokenClip> AtRestBegin(std::int64_t beepFrames, std::int64_t restFrames);
    // The exit cue's moment, leftFrames before the end of the rest.
    std::vector<SpokenClip> AtExitCue(std::int64_t leftFrames);

    // A clip of the last Place went to the voice channel to start at
    // startTicks on the run's clock.
    void Handed(const std::string& fileName, std::int64_t startTicks);
    // The voice channel was emptied at nowTicks (a pause): a level whose
    // clip had not begun by then counts as not said, so the next signal to
    // run says it.
    void Withdrawn(std::int64_t nowTicks);

private:
    // A stage is announced: the one before is kept until its clip begins.
    void Announce(int stage);

    // The clips one after another from frame from, each said only when it
    // ends the clearance before limit.
    std::vector<SpokenClip> Place(const std::vector<std::string>& names, std::int64_t from, std::int64_t limit) const;

    VoiceSwitches switches_;
    int rate_;
    std::function<std::int64_t(const std::string&)> clipFrames_;
    int announcedStage_ = 0;            // the stage said last in this run; 0: none
    int stageBefore_ = 0;               // the one announced before it
    std::string levelClip_;             // the clip announcing it, until handed
    std::int64_t levelStartTicks_ = -1; // when that clip begins; -1: unknown
};
