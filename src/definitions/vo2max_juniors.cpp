/*
 * Turns a junior's 20 m result into a VO2 max and a health zone. LastCompletedStageSpeed supplies
 * the speed for JuniorVo2Max, and HealthZoneOf compares a VO2 max with the age-and-sex row of a
 * fixed table.
 */
#include "definitions/vo2max_juniors.h"

#include "definitions/script_settings.h"

#include <cmath>

namespace {

struct ZoneRow {
    int Age; // this age; the last row serves every older age too
    HealthZoneBounds Boys;
    HealthZoneBounds Girls;
};

// The standards' table, ml/kg/min.
constexpr ZoneRow ZoneTable[] = {
    {10, {40.2, 37.4}, {40.2, 37.4}}, {11, {40.2, 37.4}, {40.2, 37.4}}, {12, {40.3, 37.7}, {40.1, 37.1}},
    {13, {41.1, 38.7}, {39.7, 36.7}}, {14, {42.5, 39.7}, {39.4, 36.4}}, {15, {43.6, 40.7}, {39.1, 36.1}},
    {16, {44.1, 41.1}, {38.9, 35.9}}, {17, {44.2, 41.3}, {38.8, 35.8}}, {18, {44.3, 41.3}, {38.6, 35.4}},
};

} // namespace

double JuniorVo2Max(double speedKmh, int age)
{
    const double a = age;
    // E.g. 11.5 km/h at age 12: 31.025 + 37.237 - 38.976 + 21.1968 = 50.4828.
    return 31.025 + 3.238 * speedKmh - 3.248 * a + 0.1536 * speedKmh * a;
}

std::optional<double> LastCompletedStageSpeed(int stage)
{
    // Stages 2 to 22 map to stages 1 to 21; stage 9, for example, gives stage 8's 12.0 km/h.
    const int completed = stage - 1;
    if (completed < 1 || completed >= int(StandardStageSpeed.size()))
        return std::nullopt;
    return double(StandardStageSpeed[std::size_t(completed)]);
}

std::optional<HealthZoneBounds> HealthZoneBoundsFor(int age, PlayerSex sex)
{
    if (age < HealthZoneFirstAge || sex == PlayerSex::Unknown)
        return std::nullopt;
    // The table covers ages 10 to 18, so only older ages fall back to this last row. Because
    // Unknown has already returned, every sex other than Male below is Female.
    const ZoneRow* row = &ZoneTable[std::size(ZoneTable) - 1];
    for (const ZoneRow& candidate : ZoneTable) {
        if (candidate.Age == age) {
            row = &candidate;
            break;
        }
    }
    return sex == PlayerSex::Male ? row->Boys : row->Girls;
}

std::optional<HealthZone> HealthZoneOf(double vo2max, int age, PlayerSex sex)
{
    const auto bounds = HealthZoneBoundsFor(age, sex);
    if (!bounds || !std::isfinite(vo2max))
        return std::nullopt;
    // In tenths, so that 40.2 read from a text is never just below 40.2.
    const long tenths = std::lround(vo2max * 10.0);
    if (tenths >= std::lround(bounds->Healthy * 10.0))
        return HealthZone::Healthy;
    if (tenths >= std::lround(bounds->NeedsImprovement * 10.0))
        return HealthZone::NeedsImprovement;
    return HealthZone::HighRisk;
}

std::string HealthZoneText(HealthZone zone)
{
    switch (zone) {
    case HealthZone::Healthy:
        return "Healthy";
    case HealthZone::NeedsImprovement:
        return "Needs improvement";
    case HealthZone::HighRisk:
        return "High risk";
    }
    return {};
}
