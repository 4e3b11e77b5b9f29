#pragma once
// Reading a script's keyword lines into the settings.

#include "definitions/line_fields.h"
#include "definitions/script_settings.h"
#include "platform/diagnostic_log.h"

#include <QString>
#include <string>

// Builds the 51-slot keyword table bound to the fields of settings: every
// slot first gets the placeholder "xx", then slot 0 "STAGE21LAPS", slots 1 to
// 20 "STAGE1LAPS" to "STAGE20LAPS", slots 21 to 41 "STAGE1SPEED" to
// "STAGE21SPEED", then "STAGEBEEP", "TEAM", "LAPDISTANCE", "SPEAKLEVELS" and
// "SPEAKBREAKS", "LEVELWARNING".
void BuildScriptKeywordTable(ScriptKeywordTable& table, ScriptSettings& settings);

// Restores the defaults a script starts from: lap distance, speeds and laps,
// the voice and the level warning off (the stage beep and the team name keep their values).
void RestoreScriptDefaults(ScriptSettings& settings);

// The slot whose keyword equals field0 exactly; the highest slot when several
// do; -1 when none.
int FindScriptKeyword(const ScriptKeywordTable& table, const std::string& field0);

// Sets the entry's target from a value text by its type letter: B true for
// exactly "ON"; I the leading integer; R the leading real, in single
// precision, with "." or "," as its point (never the system's locale); S the
// text itself.
void SetKeywordTarget(const KeywordEntry& entry, const std::string& value);

// The value text of a keyword line split into fields: field 1; for a real,
// where the line has a comma between digits right after the whole part
// ("8,5", as a coach on a decimal-comma system may type it), field 1 + "," +
// field 2, so that the comma reads as the decimal point. A script reads the
// same on every system.
std::string ScriptValueText(const KeywordEntry& entry, const std::string& line, const LineFields& fields);

// Reads the keyword lines of programFolder + fileName into the table's
// targets, in file order. Throws IoError when the file cannot be read.
void Read_ScriptFile(const ScriptKeywordTable& table, LineFields& fields, DiagnosticLog& log,
                     const QString& programFolder, const QString& fileName);

// A double as a single-precision value; beyond the single range it becomes
// an infinity of its sign (never an undefined conversion).
float ToSingle(long double value);
