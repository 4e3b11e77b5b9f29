#pragma once
// The coach's last choices, kept in a small file in the program folder so
// the next start begins with the script and team used last. The file is
// only a convenience: a missing, damaged or unwritable one is harmless.
//
//     Script=Juniors Script.txt
//     Team=TigersPlayers.txt
//     CountIn=On
//     VoiceVolume=80
//     GymScreen=HDMI-1

#include <QString>
#include <utility>

struct CoachSettings {
    CoachSettings() = default;
    // The script and team; the later choices at their defaults.
    CoachSettings(QString script, QString team) : Script(std::move(script)), Team(std::move(team)) {}
    QString Script;        // the script's file name; empty when none
    QString Team;          // the team's players file name; empty when none
    bool CountIn = false;  // 3, 2, 1 before a run starts
    int VoiceVolume = 100; // the voice's loudness in percent of its clips' (0 to 100)
    QString GymScreen;     // the name of the screen the gym display stood on last
    bool operator==(const CoachSettings&) const = default;
};

inline const QString CoachSettingsFileName = QStringLiteral("Korvalindesset settings.ini");

// The settings in folder (ending in "/"); empty ones when the file is
// missing or not a settings file. Unknown lines are skipped.
CoachSettings ReadCoachSettings(const QString& folder);

// Writes the settings through a temporary file renamed into place, when they
// differ from those on disk. False when they could not be written.
bool WriteCoachSettings(const QString& folder, const CoachSettings& settings);
