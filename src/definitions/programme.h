#pragma once
// Reading a script's programme of START, RUN and REST steps.

#include "definitions/stage_schedule.h"
#include "platform/diagnostic_log.h"

#include <QString>
#include <string>
#include <vector>

inline constexpr int LastProgrammeStep = ProgrammeSteps - 1; // 1000

// The trace of a REPEAT line: its word pairs for the first rounds only, then
// one line telling how many expanded steps were not traced.
inline constexpr std::int32_t MaxTracedRepeatRounds = 4;
inline constexpr std::uint64_t MaxTracedRepeatSteps = 1000;

// Every step blank with value 0, except step 0: run 250 laps, more than all
// stages of the standard test hold.
void SetDefaultProgramme(TestProgramme& programme);

// The kind a text gives a step: "S" when it contains START, then "R" when it
// contains RUN, then "P" when it contains REST (the last test that matches
// wins); kind unchanged when none matches. upperText is already upper-cased.
void ApplyStepKind(const std::string& upperText, char& kind);

// The words of a REPEAT line: blanks end a word, runs of blanks count as one
// and leading blanks are skipped. Every word is kept, however many there
// are. When the line ends in blanks, an empty word is being filled at its
// end and is part of the result, so the result's size less one is the number
// of the word being filled when the line ended.
std::vector<std::string> RepeatLineWords(const std::string& line);

// Builds the programme from a script's lines, in file order, starting from
// the default programme. Every non-empty line takes one step (a REPEAT line
// as many as it expands to); the step index stops at 1000, so further lines
// all write into step 1000. Logs "----" + line + "----" for every line read
// and the word pairs of expanded REPEAT steps (bounded, see above). A REPEAT
// count or value that is not an integer throws ConvertError "'word' is not a
// valid integer value" at that line: the steps before it stay.
void ReadProgrammeLines(TestProgramme& programme, DiagnosticLog& log, const std::vector<std::string>& lines);

// Reads programFolder + fileName and builds its programme (ReadProgrammeLines).
// Throws IoError when the file cannot be read.
void ReadTestProgramme(TestProgramme& programme, DiagnosticLog& log, const QString& programFolder,
                       const QString& fileName);
