#pragma once
// The coach's last choices, kept in a small file in the program folder so
// the next start begins with the script and team used last. The file is
// only a convenience: a missing, damaged or unwritable one is harmless.
//
//     Script=Juniors Script.txt
//     Team=TigersPlayers.txt

#include <QString>

struct CoachSettings {
    QString Script; // the script's file name; empty when none
    QString Team;   // the team's players file name; empty when none
    bool operator==(const CoachSettings&) const = default;
};

inline const QString CoachSettingsFileName = QStringLiteral("Korvalindesset settings.ini");

// The settings in folder (ending in "/"); empty ones when the file is
// missing or not a settings file. Unknown lines are skipped.
CoachSettings ReadCoachSettings(const QString& folder);

// Writes the settings through a temporary file renamed into place, when they
// differ from those on disk. False when they could not be written.
bool WriteCoachSettings(const QString& folder, const CoachSettings& settings);
