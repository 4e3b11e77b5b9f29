#pragma once
// What a script sets: laps and speed per stage, lap distance, stage beep,
// team name and what the voice says; their defaults; and the table binding script keywords to them.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

inline constexpr int StageCount = 22; // stages 0 to 21; 1 to 21 are used

struct ScriptSettings {
    std::array<std::int32_t, StageCount> StageLaps{};
    std::array<float, StageCount> StageSpeed{}; // km/h
    float LapDistance = 20.0f;                  // metres
    bool StageBeep = false;
    std::string TeamName;
    // The voice: "Level N" at each new stage; "Rest", "Get ready", "Go"
    // around the rests of a programme. Off unless the script says ON.
    bool SpeakLevels = false;
    bool SpeakBreaks = false;
    // A warning sound as the display's warning of a level's last seconds
    // begins. Off unless the script says ON.
    bool LevelWarning = false;
};

// Speeds of the standard 20-metre test, km/h, stages 0 to 21.
extern const std::array<float, StageCount> StandardStageSpeed;
// Default laps per stage, stages 0 to 21.
extern const std::array<std::int32_t, StageCount> DefaultStageLaps;

// One keyword of the script language: the text that must stand in field 0,
// the type letter (B flag, I integer, R real, S text) and the setting it sets.
struct KeywordEntry {
    std::string Keyword = "xx";
    char TypeLetter = ' ';
    std::variant<std::monostate, std::int32_t*, float*, bool*, std::string*> Target;
};

inline constexpr int KeywordSlots = 51;
using ScriptKeywordTable = std::array<KeywordEntry, KeywordSlots>;
