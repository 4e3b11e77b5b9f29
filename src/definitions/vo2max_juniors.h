#pragma once
// The VO2 max of a child or teenager from a 20 m multistage result, and the
// health zone a result falls in for the player's age and sex.
//
// Estimate: the equation of the paper that defined the 20 m multistage test
// (Leger, Mercier, Gadoury and Lambert, J Sports Sci 1988; 6: 93-101),
// for ages 6 to 17:
//     VO2max = 31.025 + 3.238 S - 3.248 A + 0.1536 S A
// S the speed (km/h) of the last stage completed, A the age in whole years.
// Its error is about 6 ml/kg/min either way.
//
// Zones: the youth aerobic-capacity standards of Welk, Laurson, Eisenmann
// and Cureton (Am J Prev Med 2011; 41(4 Suppl 2): S111-S116), from age 10;
// the row "over 17" serves every older player.

#include <optional>
#include <string>

enum class PlayerSex { Unknown, Male, Female };

inline constexpr int JuniorEstimateFirstAge = 6;
inline constexpr int JuniorEstimateLastAge = 17;
inline constexpr int HealthZoneFirstAge = 10;
// The estimate's error either way, in ml/kg/min, as the report states it.
inline constexpr double JuniorEstimateError = 6.0;

// The equation above, unrounded.
double JuniorVo2Max(double speedKmh, int age);

// The standard speed (km/h) of the last stage completed by a player who
// stopped during the given stage (the stage a result names is the one that
// was running): that of stage - 1; nothing before stage 1 is completed, or
// past the last stage.
std::optional<double> LastCompletedStageSpeed(int stage);

enum class HealthZone { Healthy, NeedsImprovement, HighRisk };

// The two lower bounds of the zones for an age and sex (ml/kg/min).
struct HealthZoneBounds {
    double Healthy = 0.0;          // at or above: healthy
    double NeedsImprovement = 0.0; // at or above, below Healthy: needs improvement
};
// Nothing under 10 years or without a sex.
std::optional<HealthZoneBounds> HealthZoneBoundsFor(int age, PlayerSex sex);

// The zone of a VO2 max (compared as rounded to one decimal, as the
// standards are written); nothing where HealthZoneBoundsFor gives none.
std::optional<HealthZone> HealthZoneOf(double vo2max, int age, PlayerSex sex);

// "Healthy", "Needs improvement", "High risk".
std::string HealthZoneText(HealthZone zone);
