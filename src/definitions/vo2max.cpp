/*
 * Estimates a player's VO2 max from where a run stopped and writes it as text. Vo2MaxEstimate
 * picks the formula by script kind, Vo2MaxFixed rounds to four significant digits, and Vo2MaxText
 * adds the unit or N/A.
 */
#include "definitions/vo2max.h"

#include "definitions/script_reader.h"
#include "definitions/script_settings.h"
#include "platform/locale_facts.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::int32_t FindStagefromRunSpeed(float speed)
{
    std::int32_t result = 1;
    // Speeds rise with the stage, so the last stage not faster than speed wins. For example, 10.2
    // km/h gives stage 4 (10.0), and anything below 8.0, NaN included, keeps 1.
    for (std::int32_t i = 1; i <= 21; ++i)
        if (speed >= StandardStageSpeed[i])
            result = i;
    return result;
}

float Vo2MaxEstimate(std::int32_t levelEquivalent, float lapInStage, float totalLaps, float lapDistance,
                     bool scriptIsIRTL1, bool scriptIsIRTL2)
{
    long double vo2max = 0.0L;
    if (!scriptIsIRTL1 && !scriptIsIRTL2) {
        const long double n = static_cast<long double>(numtext::RoundHalfEven(lapInStage));
        const long double l = levelEquivalent;
        // E.g. L = 9, N = 4: 4 / 10.8973 + 9 = 9.3671, and 9.3671 * 3.46 + 12.2 gives about 44.61.
        vo2max = (n / (l * 0.4325L + 7.0048L) + l) * 3.46L + 12.2L;
    }
    if (scriptIsIRTL1)
        vo2max = static_cast<long double>(totalLaps) * lapDistance * 0.0084L + 36.4L;
    if (scriptIsIRTL2)
        vo2max = static_cast<long double>(totalLaps) * lapDistance * 0.0136L + 45.3L;
    return ToSingle(vo2max);
}

std::string Vo2MaxFixed(float value, char decimalSeparator)
{
    // Four significant digits, of which at most two are shown after the
    // point: values from 100 up keep fewer decimals before the padding.
    const double v = value;
    int decimals = 2;
    if (std::isfinite(v) && v != 0.0) {
        // E.g. 123.456 has 3 integer digits and so gets 1 decimal: it is written as 123.5, read
        // back, and shown as "123.50". 12345.6 gets -1 decimals and becomes 12350.
        const int integerDigits = int(std::floor(std::log10(std::fabs(v)))) + 1;
        decimals = std::min(2, 4 - integerDigits);
    }
    double rounded = v;
    if (decimals < 2 && std::isfinite(v)) {
        if (decimals >= 0) {
            rounded = numtext::LeadingReal(numtext::FixedWidth(v, 0, decimals));
        } else {
            const double scale = std::pow(10.0, -decimals);
            rounded = numtext::LeadingReal(numtext::FixedWidth(v / scale, 0, 0)) * scale;
        }
    }
    return numtext::Fixed(rounded, 2, decimalSeparator);
}

std::string Vo2MaxText(float value)
{
    // NaN fails value > 0, so it gives N/A too.
    if (!(value > 0.0f) || !std::isfinite(value))
        return " N/A       ";
    return Vo2MaxFixed(value, environment::Locale().DecimalSeparator) + " ml/kg/min ";
}
