#pragma once
// The list of scripts, the lap time of every stage and the programme of a
// chosen script, and whether a run of it can be started.

#include "definitions/programme.h"
#include "definitions/script_settings.h"
#include "definitions/stage_schedule.h"
#include "platform/diagnostic_log.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

// LapTime of every stage from the lap distance and speeds:
// LapDistance / (StageSpeed[i] * 1000 * (1 / 3600)), in extended precision,
// stored in single precision. A speed or distance of 0 gives an infinite or
// undefined lap time; UnusableStageMessage tells before a run uses it.
void ComputeLapTimes(const ScriptSettings& settings, StageSchedule& schedule);

// ---- the script list --------------------------------------------------------

// True for a ".txt" entry name that contains SCRIPT in any case.
bool IsScriptFileName(const QString& entryName);
// The list entry of a script file: its name without the last four characters.
QString ScriptEntryText(const QString& entryName);
// The list's order: alphabetical, ignoring case.
bool ScriptEntryLess(const QString& a, const QString& b);
// Where name goes in a list kept in that order (after entries equal to it).
std::size_t SortedEntryPosition(const std::vector<QString>& sorted, const QString& name);

// Logs the name of every ".txt" entry of programFolder (folders included) as
// one line each, in file-system order, and returns the entries of the script
// list, sorted.
std::vector<QString> ListScripts(DiagnosticLog& log, const QString& programFolder);

// The name of the standard script, selected when the list is filled.
inline const QString StandardScriptEntry = QStringLiteral("Standard Beeptest Script");
// Index of the entry equal to "Standard Beeptest Script" ignoring case; -1
// when there is none.
int StandardScriptIndex(const std::vector<QString>& entries);

// The file behind a list entry: entry + ".txt". On a file system that
// respects case, an entry listed from "X Script.TXT" finds that file.
QString ScriptFileName(const QString& programFolder, const QString& entry);

// ---- the chosen script --------------------------------------------------------

struct ScriptKind {
    bool IRTL1 = false; // intermittent recovery test, level 1
    bool IRTL2 = false; // level 2
};
// From the entry's text, upper-cased: contains "IRTL1" / "IRTL2".
ScriptKind ClassifyScript(const QString& entry);

// The main window's caption for a lap distance: "Korvalindesset  " + the
// distance in the general format (15 significant digits of its single value,
// the locale's decimal separator) + " metres   " + versionText.
QString ScriptCaption(float lapDistance, const QString& versionText);

// ---- can a run of the chosen script start? ---------------------------------------

// A lap time the beep timer can take: finite and, in whole milliseconds
// (halves to even), from 1 to 2147483647.
bool LapTimeUsable(float lapTime);

// The stages a run can reach: from the lowest of startStage and the stage of
// every START step the programme reaches (1 to 21 only) up to stage 21, the
// stage whose lap time is set when stage 20 ends. Returns a message naming
// the script and the first such stage whose lap time is not usable, or
// nothing when all are.
std::optional<QString> UnusableStageMessage(const ScriptSettings& settings, const StageSchedule& schedule,
                                            const TestProgramme& programme, std::int32_t startStage,
                                            const QString& scriptName);

// A message naming the script and the stage of the first START step that the
// programme reaches (the steps up to its first end step) whose stage is
// outside 1 to 21; nothing when there is none.
std::optional<QString> InvalidStartStepMessage(const TestProgramme& programme, const QString& scriptName);

// A message naming the script and the first RUN step that the programme
// reaches whose number of laps is below 1; nothing when there is none.
std::optional<QString> InvalidRunStepMessage(const TestProgramme& programme, const QString& scriptName);

// All checks: the START steps first, then the lap times, then the RUN steps.
// Nothing when a run of the script can start.
std::optional<QString> RunRefusalMessage(const ScriptSettings& settings, const StageSchedule& schedule,
                                         const TestProgramme& programme, std::int32_t startStage,
                                         const QString& scriptName);
