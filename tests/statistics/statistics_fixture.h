#pragma once
// Shared by the statistics tests: the date formats of three locales, a
// stage schedule, a fixed today and a trace that collects its text.

#include "definitions/stage_schedule.h"
#include "platform/environment.h"
#include "statistics/statistics_trace.h"

#include <QDate>
#include <QLocale>
#include <memory>
#include <string>

namespace statsfixture {

inline environment::LocaleFacts LocaleNamed(const QString& name)
{
    return environment::LocaleFactsFor(QLocale(name));
}

// Every lap 6 seconds: a lap is a tenth of a stage.
inline StageSchedule TenthsSchedule()
{
    StageSchedule schedule;
    schedule.LapTime.fill(6.0f);
    return schedule;
}

inline QDate Today() { return QDate(2026, 12, 13); }

// A trace whose text lands in a string (line ends as CR LF).
struct CollectedTrace {
    std::shared_ptr<std::string> Text = std::make_shared<std::string>();
    StatisticsTrace Trace()
    {
        auto text = Text;
        return {[text](const std::string& t) { *text += t; }, [text] { *text += "\r\n"; }};
    }
};

}  // namespace statsfixture
