// Placeholder until the definitions room lands.
#include "definitions/script_catalogue.h"
#include "definitions/script_reader.h"
void BuildScriptKeywordTable(ScriptKeywordTable&, ScriptSettings&) {}
void RestoreScriptDefaults(ScriptSettings&) {}
void ComputeLapTimes(const ScriptSettings&, StageSchedule&) {}
