/*
 * Finds, names and checks the scripts of the program folder. File names ending in .txt that
 * contain SCRIPT become entries, kept in case-insensitive order, and an entry maps back to its
 * file name. ComputeLapTimes turns each stage's speed and the lap distance into a lap time.
 * RunRefusalMessage then checks a programme against those times before a run and returns the first
 * problem as a message, or nothing. The refusal checks look only at the steps a run reaches: those
 * before the first step whose kind is not S, R or P.
 */
#include "definitions/script_catalogue.h"

#include "definitions/line_fields.h"
#include "definitions/script_reader.h"
#include "platform/file_check.h"
#include "platform/file_names.h"
#include "platform/locale_facts.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

void ComputeLapTimes(const ScriptSettings& settings, StageSchedule& schedule)
{
    for (int i = 0; i < StageCount; ++i) {
        // Converts km/h to metres per second in long double. For 8.5 km/h and 20 metre laps this
        // is about 2.361 m/s, so the lap time is near 8.47 seconds.
        const long double metresPerSecond =
            static_cast<long double>(settings.StageSpeed[i]) * 1000.0L * (1.0L / 3600.0L);
        schedule.LapTime[i] = ToSingle(static_cast<long double>(settings.LapDistance) / metresPerSecond);
    }
}

bool IsScriptFileName(const QString& entryName)
{
    return entryName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) &&
           UpperCase(entryName).contains(QLatin1String("SCRIPT"));
}

QString ScriptEntryText(const QString& entryName)
{
    // Drops the last four characters, the .txt extension. A name shorter than four characters
    // gives an empty text rather than a negative count.
    return entryName.left(std::max<qsizetype>(0, entryName.size() - 4));
}

bool ScriptEntryLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

std::size_t SortedEntryPosition(const std::vector<QString>& sorted, const QString& name)
{
    // upper_bound places a new name after any names that compare equal, so names differing only in
    // case keep the order in which they were listed.
    return std::size_t(std::upper_bound(sorted.begin(), sorted.end(), name, ScriptEntryLess) - sorted.begin());
}

std::vector<QString> ListScripts(DiagnosticLog& log, const QString& programFolder)
{
    std::vector<QString> entries;
    for (const QString& name : filenames::ListEntries(programFolder, QStringLiteral(".txt"))) {
        // Traced in Windows-1252, as every text of the trace.
        LogLine(log, utf8::Bytes(name));
        if (IsScriptFileName(name)) {
            const QString entry = ScriptEntryText(name);
            // Inserting at the sorted position keeps the entries ordered as they arrive, so no
            // sort is needed after the loop.
            entries.insert(entries.begin() + std::ptrdiff_t(SortedEntryPosition(entries, entry)), entry);
        }
    }
    return entries;
}

int StandardScriptIndex(const std::vector<QString>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (QString::compare(entries[i], StandardScriptEntry, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString ScriptFileName(const QString& programFolder, const QString& entry)
{
    const QString plain = entry + QStringLiteral(".txt");
    // The exact name is tried first. Otherwise the listing is searched for a file whose entry text
    // matches exactly, which finds an extension in another case such as .TXT. When neither exists,
    // the plain name is returned anyway.
    if (filecheck::Exists(programFolder + plain))
        return plain;
    for (const QString& name : filenames::ListEntries(programFolder, QStringLiteral(".txt")))
        if (ScriptEntryText(name) == entry)
            return name;
    return plain;
}

ScriptKind ClassifyScript(const QString& entry)
{
    const QString upper = UpperCase(entry);
    // The two flags are tested independently, so an entry containing both IRTL1 and IRTL2 sets
    // both.
    return ScriptKind{upper.contains(QLatin1String("IRTL1")), upper.contains(QLatin1String("IRTL2"))};
}

QString ScriptCaption(float lapDistance, const QString& versionText)
{
    const std::string distance = numtext::General(double(lapDistance), 15, environment::Locale().DecimalSeparator);
    return QString::fromLatin1("Korvalindesset  " + distance + " metres   ") + versionText;
}

bool LapTimeUsable(float lapTime)
{
    if (!std::isfinite(lapTime))
        return false;
    // The time is rounded to whole milliseconds. A time of 0.0004 seconds rounds to 0 ms and is
    // refused, and anything above 2147483647 ms (about 24.8 days) does not fit a 32-bit count.
    const double milliseconds = std::nearbyint(1000.0 * double(lapTime));
    return milliseconds >= 1.0 && milliseconds <= double(std::numeric_limits<std::int32_t>::max());
}

namespace {

// The number of steps a run reaches: those before the first end step.
std::size_t ReachedSteps(const TestProgramme& programme)
{
    std::size_t n = 0;
    // Stops at the first blank step. SetDefaultProgramme blanks every step after step 0, so the
    // default programme reaches only its single RUN step.
    while (n < programme.Steps.size() &&
           std::string_view("SRP").find(programme.Steps[n].Kind) != std::string_view::npos)
        ++n;
    return n;
}

// The stages of the START steps a run reaches.
std::vector<std::int32_t> ReachedStartStages(const TestProgramme& programme)
{
    std::vector<std::int32_t> stages;
    const std::size_t reached = ReachedSteps(programme);
    for (std::size_t i = 0; i < reached; ++i)
        if (programme.Steps[i].Kind == 'S')
            stages.push_back(programme.Steps[i].Value);
    return stages;
}

QString Number(double value)
{
    return QString::fromLatin1(numtext::General(value, 7, environment::Locale().DecimalSeparator));
}

QString CannotRun(const QString& scriptName)
{
    return QStringLiteral("The script \"") + scriptName + QStringLiteral("\" cannot be run: ");
}

} // namespace

std::optional<QString> UnusableStageMessage(const ScriptSettings& settings, const StageSchedule& schedule,
                                            const TestProgramme& programme, std::int32_t startStage,
                                            const QString& scriptName)
{
    // The scan starts at the lower of the clamped start stage and the lowest valid START stage
    // reached, then checks every later stage. For start stage 5 and a START 3 step, stages 3 to 21
    // are checked.
    std::int32_t first = std::clamp<std::int32_t>(startStage, 1, StageCount - 1);
    for (const std::int32_t stage : ReachedStartStages(programme))
        if (stage >= 1 && stage < StageCount)
            first = std::min(first, stage);
    for (std::int32_t stage = first; stage < StageCount; ++stage) {
        const float lapTime = schedule.LapTime[stage];
        if (LapTimeUsable(lapTime))
            continue;
        // A finite but unusable time is quoted with up to 7 significant digits; an infinite or NaN
        // time is described as missing.
        const QString lap = std::isfinite(lapTime)
                                ? QStringLiteral("has a lap time of ") + Number(lapTime) + QStringLiteral(" seconds")
                                : QStringLiteral("has no lap time");
        return CannotRun(scriptName) + QStringLiteral("stage ") + QString::number(stage) + QLatin1Char(' ') + lap +
               QStringLiteral(" (speed ") + Number(settings.StageSpeed[stage]) +
               QStringLiteral(" km/h, lap distance ") + Number(settings.LapDistance) +
               QStringLiteral(" metres).\rEvery stage a run can reach needs a speed and a lap distance above 0 "
                              "that give a lap time between 0.001 seconds and 24 days. Please correct the script.");
    }
    return std::nullopt;
}

std::optional<QString> InvalidStartStepMessage(const TestProgramme& programme, const QString& scriptName)
{
    for (const std::int32_t stage : ReachedStartStages(programme)) {
        if (stage < 1 || stage >= StageCount)
            return CannotRun(scriptName) + QStringLiteral("its programme starts stage ") + QString::number(stage) +
                   QStringLiteral(", but the stages are numbered 1 to 21.\rPlease correct the START line of the "
                                  "script.");
    }
    return std::nullopt;
}

std::optional<QString> InvalidRunStepMessage(const TestProgramme& programme, const QString& scriptName)
{
    const std::size_t reached = ReachedSteps(programme);
    for (std::size_t i = 0; i < reached; ++i) {
        const ProgrammeStep& step = programme.Steps[i];
        // Step numbers in the message count from 1, so the step at index 0 is reported as step 1.
        if (step.Kind == 'R' && step.Value < 1)
            return CannotRun(scriptName) + QStringLiteral("step ") + QString::number(i + 1) +
                   QStringLiteral(" of its programme runs ") + QString::number(step.Value) +
                   QStringLiteral(" laps, but a RUN step needs at least 1 lap.\rPlease correct the RUN line of the "
                                  "script.");
    }
    return std::nullopt;
}

std::optional<QString> RunRefusalMessage(const ScriptSettings& settings, const StageSchedule& schedule,
                                         const TestProgramme& programme, std::int32_t startStage,
                                         const QString& scriptName)
{
    // The order matters. START stages outside 1 to 21 are reported first, because
    // UnusableStageMessage silently skips them; lap times come next, then RUN steps of fewer than
    // 1 lap.
    if (auto message = InvalidStartStepMessage(programme, scriptName))
        return message;
    if (auto message = UnusableStageMessage(settings, schedule, programme, startStage, scriptName))
        return message;
    return InvalidRunStepMessage(programme, scriptName);
}
