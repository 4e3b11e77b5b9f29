#pragma once
// Reading a script's keyword lines into the settings.

#include "definitions/line_fields.h"
#include "definitions/script_settings.h"
#include "shell/diagnostic_log.h"

#include <QString>
#include <string>

// Builds the 51-slot keyword table bound to the fields of settings.
void BuildScriptKeywordTable(ScriptKeywordTable& table, ScriptSettings& settings);

// Restores the defaults a script starts from: lap distance, speeds and laps
// (the stage beep and the team name keep their values).
void RestoreScriptDefaults(ScriptSettings& settings);

// Reads the keyword lines of programFolder + fileName into the table's
// targets. Throws IoError when the file cannot be read.
void Read_ScriptFile(const ScriptKeywordTable& table, LineFields& fields, DiagnosticLog& log,
                     const QString& programFolder, const std::string& fileName);
