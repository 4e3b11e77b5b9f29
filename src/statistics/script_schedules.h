#pragma once
// The lap times a saved result is scored with: those of the script it was
// run with (named by its test tag) when that script is in the program
// folder, otherwise those of the script selected now.

#include "definitions/stage_schedule.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The lap times of the script file in programFolder whose test tag is tag
// (the first such file in the list's order); nothing when no script file
// has that tag or it cannot be read.
std::optional<StageSchedule> ScheduleOfTaggedScript(const QString& programFolder, const std::string& tag);

// The entries of the script list (file names less ".txt") of programFolder,
// in the list's order.
std::vector<QString> ScriptEntriesOf(const QString& programFolder);

// The readable name of a test tag: its underscores as blanks.
std::string TestNameOfTag(const std::string& tag);

class ResultSchedules {
public:
    // Finds the lap times of a tagged script; ScheduleOfTaggedScript in the
    // window, a table in tests.
    using Finder = std::function<std::optional<StageSchedule>(const std::string& tag)>;

    ResultSchedules(const StageSchedule& selected, std::string selectedTag = {}, Finder finder = {});

    // The schedule for a result's tag: the selected one for no tag, for the
    // selected script's tag and for a script that is not found.
    const StageSchedule& For(const std::string& tag);
    // Tags whose script was not found, with the number of results of each.
    const std::map<std::string, int>& Missing() const { return missing_; }

private:
    StageSchedule selected_;
    std::string selectedTag_;
    Finder finder_;
    std::map<std::string, std::optional<StageSchedule>> found_;
    std::map<std::string, int> missing_;
};
