/*
 * Turns a script file's keyword lines into ScriptSettings values. BuildScriptKeywordTable binds
 * each keyword slot to a field of the settings. Read_ScriptFile then upper-cases each line, looks
 * up its field 0 with FindScriptKeyword, picks the value text with ScriptValueText and stores it
 * through SetKeywordTarget. The table holds pointers into the settings it was built from, so those
 * settings must outlive every read through it.
 */
#include "definitions/script_reader.h"

#include "platform/number_text.h"
#include "platform/text_file.h"

#include <cctype>
#include <cmath>
#include <limits>

void BuildScriptKeywordTable(ScriptKeywordTable& table, ScriptSettings& settings)
{
    // Slots 48 to 50 are never bound below, so they keep this placeholder and a blank type letter
    // that SetKeywordTarget ignores.
    for (KeywordEntry& entry : table)
        entry = KeywordEntry{}; // the placeholder "xx", no type, no target

    auto bind = [&table](int slot, std::string keyword, char type, auto* target) {
        table[slot].Keyword = std::move(keyword);
        table[slot].TypeLetter = type;
        table[slot].Target = target;
    };
    // Stage 21's laps come first, then stages 1 to 20: the slot order the
    // script language has always had.
    bind(0, "STAGE21LAPS", 'I', &settings.StageLaps[21]);
    for (int n = 1; n <= 20; ++n)
        bind(n, "STAGE" + IntToText(n) + "LAPS", 'I', &settings.StageLaps[n]);
    for (int n = 1; n <= 21; ++n)
        bind(20 + n, "STAGE" + IntToText(n) + "SPEED", 'R', &settings.StageSpeed[n]);
    bind(42, "STAGEBEEP", 'B', &settings.StageBeep);
    bind(43, "TEAM", 'S', &settings.TeamName);
    bind(44, "LAPDISTANCE", 'R', &settings.LapDistance);
    // The voice. (A keyword holding START, RUN, REST or REPEAT would also be
    // read as a programme step: hence BREAKS, not RESTS.)
    bind(45, "SPEAKLEVELS", 'B', &settings.SpeakLevels);
    bind(46, "SPEAKBREAKS", 'B', &settings.SpeakBreaks);
    bind(47, "LEVELWARNING", 'B', &settings.LevelWarning);
}

void RestoreScriptDefaults(ScriptSettings& settings)
{
    settings.LapDistance = 20.0f;
    // A script without the voice keywords runs without the voice.
    settings.SpeakLevels = false;
    settings.SpeakBreaks = false;
    settings.LevelWarning = false;
    settings.StageSpeed = StandardStageSpeed;
    settings.StageLaps = DefaultStageLaps;
}

int FindScriptKeyword(const ScriptKeywordTable& table, const std::string& field0)
{
    int found = -1;
    for (int slot = 0; slot < KeywordSlots; ++slot)
        if (table[slot].Keyword == field0)
            found = slot;
    return found;
}

float ToSingle(long double value)
{
    constexpr long double largest = std::numeric_limits<float>::max();
    // A finite value outside the float range would make static_cast undefined, so it is handled
    // here; infinities and NaN convert directly below.
    if (std::isfinite(value) && std::fabs(value) > largest) {
        // Values less than half a unit above the largest single still round
        // down to it; from there on they round to the infinity.
        const long double limit = largest + 0x1p103L;
        if (std::fabs(value) >= limit)
            return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return static_cast<float>(value);
}

void SetKeywordTarget(const KeywordEntry& entry, const std::string& value)
{
    // The letter is compared upper-cased, so 'r' acts as 'R'; a letter other than B, I, R or S
    // sets nothing.
    switch (std::toupper(static_cast<unsigned char>(entry.TypeLetter))) {
    case 'B':
        if (auto* target = std::get_if<bool*>(&entry.Target))
            **target = value == "ON";
        break;
    case 'I':
        if (auto* target = std::get_if<std::int32_t*>(&entry.Target))
            **target = numtext::LeadingInt(value);
        break;
    case 'R':
        if (auto* target = std::get_if<float*>(&entry.Target))
            **target = ToSingle(numtext::LeadingReal(value, true));
        break;
    case 'S':
        if (auto* target = std::get_if<std::string*>(&entry.Target))
            **target = value;
        break;
    default:
        break;
    }
}

std::string ScriptValueText(const KeywordEntry& entry, const std::string& line, const LineFields& fields)
{
    if (std::toupper(static_cast<unsigned char>(entry.TypeLetter)) != 'R')
        return fields[1];
    // The separator that ended field 1 is the line's second one.
    std::size_t separators = 0, at = 0;
    for (; at < line.size(); ++at)
        if ((line[at] == ',' || line[at] == ';' || line[at] == '=') && ++separators == 2)
            break;
    const auto digitAt = [&line](std::size_t i) {
        return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
    };
    const std::string& whole = fields[1];
    const bool wholeIsInteger = !whole.empty() && whole.find_first_not_of("+-0123456789") == std::string::npos;
    // Testing separators == 2 first keeps line[at] in range, and at > 0 keeps at - 1 from
    // wrapping. E.g. "STAGE3SPEED=9,5": the comma at index 13 is the second separator, between 9
    // and 5, so the value is "9,5". "LAPDISTANCE=20.5,1" keeps "20.5", because its whole part
    // holds a point.
    if (separators == 2 && line[at] == ',' && at > 0 && digitAt(at - 1) && digitAt(at + 1) && wholeIsInteger)
        return whole + "," + fields[2];
    return whole;
}

void Read_ScriptFile(const ScriptKeywordTable& table, LineFields& fields, DiagnosticLog& log,
                     const QString& programFolder, const QString& fileName)
{
    LogSection(log);
    LogLine(log, "Reading Script File");
    textfile::Reader reader(programFolder + fileName);
    while (!reader.Eof()) {
        const std::string line = UpperCase(reader.ReadLine());
        SplitLineFields(fields, line);
        // A line without '=' is skipped even when its field 0 equals a keyword.
        if (!Contains(line, "="))
            continue;
        const int slot = FindScriptKeyword(table, fields[0]);
        if (slot < 0)
            continue;
        LogLine(log, "Match >" + fields[0] + "<>" + fields[1] + "<>" + fields[2] + "<");
        // In file order, a later line for the same keyword overwrites an earlier one. Settings
        // that no line names keep their earlier values, and TEAM is stored upper-cased.
        SetKeywordTarget(table[slot], ScriptValueText(table[slot], line, fields));
    }
    ReleaseLongLine(fields);
}
