#pragma once
// The VO2 max estimate of a player who stops now, and its shown text.

#include <cstdint>
#include <string>

// The highest standard stage (1 to 21) whose standard speed does not exceed
// speed (km/h); 1 below the speed of stage 1.
std::int32_t FindStagefromRunSpeed(float speed);

// The estimate in ml/kg/min, computed in extended precision and returned in
// single precision:
//   standard-style scripts: (N / (L * 0.4325 + 7.0048) + L) * 3.46 + 12.2,
//     N = lapInStage to the nearest integer (halves to even), L = levelEquivalent;
//   IRTL1: totalLaps * lapDistance * 0.0084 + 36.4;
//   IRTL2 (decides when both are set): totalLaps * lapDistance * 0.0136 + 45.3.
float Vo2MaxEstimate(std::int32_t levelEquivalent, float lapInStage, float totalLaps, float lapDistance,
                     bool scriptIsIRTL1, bool scriptIsIRTL2);

// The value rounded to 4 significant digits and written with exactly two
// decimals and the given separator ("48.33"): recorded with the point (a
// players file reads the same on every system), shown with the locale's.
std::string Vo2MaxFixed(float value, char decimalSeparator);

// The shown text: Vo2MaxFixed with the locale's decimal separator +
// " ml/kg/min " for a value above 0; " N/A       "
// for zero, a negative value or one that is not a finite number.
std::string Vo2MaxText(float value);
