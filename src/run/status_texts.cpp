/*
 * Builds a run's status texts from rounded numbers and gives each one a fixed place, size, face
 * and colour, then draws it through DrawTextAt.
 */
#include "run/status_texts.h"

#include "definitions/line_fields.h"
#include "platform/number_text.h"
#include "track/drawing.h"

#include <cmath>

namespace status_text {

const std::string CreditLine =
    "VO2 Max table courtesy of Department of Physical Education and Sports Science Loughborough University, 1987";

// For example, 2.5 shows as 2 and 3.5 as 4; NaN, the infinities and magnitudes of 9e18 and up keep
// the General form.
std::string Whole(double value)
{
    // Values of a usable run are far inside this range; anything else is
    // shown as it is rather than converted.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return numtext::General(value);
    return IntToText(numtext::RoundHalfEven(value));
}

std::string StartTitle(int stage)
{
    return std::string("Stage ").append(IntToText(stage)).append("  ");
}
std::string NextStageTitle(int stage)
{
    return std::string("Stage ").append(IntToText(stage)).append(" ");
}
std::string Interval(float lapInStage)
{
    return std::string(":").append(Whole(lapInStage)).append("  ");
}
std::string Laps(float totalLaps)
{
    return Whole(totalLaps) + "  ";
}
std::string Distance(float totalLaps, float lapDistance)
{
    // The metres are the laps times the lap distance, both widened to double: 12 laps of 20 m give
    // "240 m      ".
    return Whole(double(totalLaps) * double(lapDistance)) + " m      ";
}

namespace {
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
} // namespace

Placement TitlePlace(int width, const char* face)
{
    // The title, stop banner and interval are placed at offsets from the picture's centre; the
    // title and banner share place and size, so the banner covers the title.
    return {width / 2 - 345, 30, 200, face, Black};
}
Placement StopBannerPlace(int width)
{
    return {width / 2 - 345, 30, 200, FaceChange, Red};
}
Placement IntervalPlace(int width)
{
    return {width / 2 + 360, 135, 70, FaceStart, Black};
}
Placement Vo2CaptionPlace()
{
    return {10, 180, 30, FaceStart, Black};
}
Placement Vo2ValuePlace()
{
    return {10, 210, 20, FaceStart, Black};
}
Placement LapsPlace()
{
    return {10, 275, 50, FaceStart, Black};
}
Placement DistancePlace()
{
    return {10, 360, 30, FaceStart, Black};
}
Placement CreditPlace()
{
    return {5, 0, 17, FaceStart, Black};
}

void Draw(QPainter& canvas, const std::string& text, const Placement& place)
{
    DrawTextAt(canvas, text, place.X, place.Y, 0, QString::fromLatin1(place.Face), place.Size, 0, place.Colour, White);
}

} // namespace status_text
