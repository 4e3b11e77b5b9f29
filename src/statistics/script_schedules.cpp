/*
 * Finds the lap times a saved result should be scored with. ScheduleOfTaggedScript goes through
 * the program folder's script files in list order and reads the first one whose test tag matches.
 * ResultSchedules answers one tag at a time through a Finder. It keeps each tag's answer, falls
 * back to the selected schedule, and counts how often each tag was not found.
 */
#include "statistics/script_schedules.h"

#include "definitions/line_fields.h"
#include "definitions/script_catalogue.h"
#include "definitions/script_reader.h"
#include "definitions/test_tag.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/utf8_text.h"

#include <algorithm>

std::optional<StageSchedule> ScheduleOfTaggedScript(const QString& programFolder, const std::string& tag)
{
    if (tag.empty())
        return std::nullopt;
    std::vector<QString> entries = filenames::ListEntries(programFolder, QStringLiteral(".txt"));
    // Sorting gives a fixed list order, so when two files share a tag the same one is always
    // taken.
    std::sort(entries.begin(), entries.end(), ScriptEntryLess);
    for (const QString& entry : entries) {
        if (!IsScriptFileName(entry) || TestTagOfScript(utf8::Bytes(entry)) != tag)
            continue;
        ScriptSettings settings;
        ScriptKeywordTable table;
        // The schedule is computed from settings, so the table must be built on these settings
        // before the file is read through it. Defaults are restored so that keys the file lacks
        // keep default values.
        BuildScriptKeywordTable(table, settings);
        RestoreScriptDefaults(settings);
        LineFields fields;
        DiagnosticLog quiet; // never opened: the window's own trace says what was read
        try {
            Read_ScriptFile(table, fields, quiet, programFolder, entry);
        } catch (const IoError&) {
            continue;
        }
        StageSchedule schedule;
        ComputeLapTimes(settings, schedule);
        return schedule;
    }
    return std::nullopt;
}

std::vector<QString> ScriptEntriesOf(const QString& programFolder)
{
    std::vector<QString> entries;
    for (const QString& name : filenames::ListEntries(programFolder, QStringLiteral(".txt")))
        if (IsScriptFileName(name))
            entries.push_back(ScriptEntryText(name));
    std::sort(entries.begin(), entries.end(), ScriptEntryLess);
    return entries;
}

std::string TestNameOfTag(const std::string& tag)
{
    std::string name = tag;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

ResultSchedules::ResultSchedules(const StageSchedule& selected, std::string selectedTag, Finder finder)
    : selected_(selected), selectedTag_(std::move(selectedTag)), finder_(std::move(finder))
{
}

const StageSchedule& ResultSchedules::For(const std::string& tag)
{
    if (tag.empty() || tag == selectedTag_)
        return selected_;
    auto it = found_.find(tag);
    if (it == found_.end())
        it = found_.emplace(tag, finder_ ? finder_(tag) : std::nullopt).first;
    if (it->second)
        return *it->second;
    // Counted on each call, one per result: three results tagged "x" with no script run the finder
    // once and leave missing_["x"] at 3.
    ++missing_[tag];
    return selected_;
}
