/*
 * Works out an age-aware VO2 max figure for one saved result. EstimateForResult first finds the
 * player's age on the test date. For a standard 20 m test taken by a player in the junior age
 * range, it applies the junior equation at the speed of the last completed stage. In every other
 * case it parses the figure recorded with the result. A health zone is added only for standard
 * tests that have both an age and a figure.
 */
#include "statistics/age_estimates.h"

#include "platform/number_text.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

std::optional<double> PlainNumber(std::string text)
{
    // A comma is taken as the decimal point, so "45,20" reads as 45.20. Text with any other
    // character, with two points or with only a point is refused before parsing.
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return std::nullopt;
    const double value = numtext::LeadingReal(text);
    // Zero, infinity and NaN give nothing, so a recorded "0" counts as no figure.
    return std::isfinite(value) && value > 0.0 ? std::optional<double>(value) : std::nullopt;
}

// The stage of "9:4"; nothing when it does not begin with digits and ":".
std::optional<int> StageOf(const std::string& stageLap)
{
    const std::size_t colon = stageLap.find(':');
    // One or two characters must come before the colon: "9:4" gives 9 and "12:1" gives 12, while
    // ":4" and "123:1" give nothing.
    if (colon == std::string::npos || colon == 0 || colon > 2)
        return std::nullopt;
    const std::string stage = stageLap.substr(0, colon);
    if (!std::all_of(stage.begin(), stage.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return std::stoi(stage);
}

} // namespace

bool IsStandardTwentyMetreTest(const std::string& tag)
{
    const QString name = QString::fromStdString(tag);
    // An empty tag counts as standard, because untagged results were run with the standard test;
    // both script names are compared without regard to case.
    return tag.empty() || name.compare(StandardTestTag, Qt::CaseInsensitive) == 0 ||
           name.compare("Published_Table_Script", Qt::CaseInsensitive) == 0;
}

AgeAwareEstimate EstimateForResult(const std::string& stageLap, const std::string& recordedVo2, const std::string& tag,
                                   const PlayerDetails& details, const QDate& date)
{
    AgeAwareEstimate estimate;
    if (const auto birth = ReadBirth(details.Born))
        estimate.Age = AgeOn(*birth, date);
    const bool standard = IsStandardTwentyMetreTest(tag);
    // A junior on a standard test never falls back to the recorded figure. If the stage cannot be
    // read, or LastCompletedStageSpeed gives nothing, Source stays None and Vo2 stays empty.
    if (standard && estimate.Age && *estimate.Age >= JuniorEstimateFirstAge && *estimate.Age <= JuniorEstimateLastAge) {
        const auto stage = StageOf(stageLap);
        const auto speed = stage ? LastCompletedStageSpeed(*stage) : std::nullopt;
        if (speed) {
            estimate.Source = EstimateSource::Junior;
            estimate.Vo2 = JuniorVo2Max(*speed, *estimate.Age);
        }
    } else if (const auto recorded = PlainNumber(recordedVo2)) {
        estimate.Source = EstimateSource::Recorded;
        estimate.Vo2 = recorded;
    }
    // A recorded figure on a non-standard test gets no zone; an adult on a standard test does get
    // one from the recorded figure.
    if (standard && estimate.Vo2 && estimate.Age)
        estimate.Zone = HealthZoneOf(*estimate.Vo2, *estimate.Age, details.Sex);
    return estimate;
}

std::string EstimateSourceName(EstimateSource source)
{
    switch (source) {
    case EstimateSource::Junior:
        return "junior 20 m (1988)";
    case EstimateSource::Recorded:
        return "recorded";
    case EstimateSource::None:
        break;
    }
    // None, and any value outside the enum, give an empty name.
    return {};
}
