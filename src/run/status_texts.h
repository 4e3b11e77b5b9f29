#pragma once
// The texts a run shows on the track picture: the stage title, the interval
// (lap within the stage), laps, distance, VO2 max and the stop banner. W is
// the picture's width; every text is drawn at angle 0 on white, so each one
// overwrites what stood at its place before.

#include <QColor>
#include <QString>
#include <string>

class QPainter;

namespace status_text {

// A real as shown: the nearest integer (halves to even) in decimal.
std::string Whole(double value);

std::string StartTitle(int stage);     // "Stage " + stage + "  "
std::string NextStageTitle(int stage); // "Stage " + stage + " "
inline const std::string StopBanner = " STOP!   ";
std::string Interval(float lapInStage);                   // ":" + laps + "  "
std::string Laps(float totalLaps);                        // laps + "  "
std::string Distance(float totalLaps, float lapDistance); // metres + " m      "
inline const std::string Vo2Caption = "VO2 Max";
extern const std::string CreditLine;

// Where and how each text is drawn.
struct Placement {
    int X = 0;
    int Y = 0;
    int Size = 0;
    const char* Face = "";
    QColor Colour;
};
Placement TitlePlace(int width, const char* face);
Placement StopBannerPlace(int width);
Placement IntervalPlace(int width);
Placement Vo2CaptionPlace();
Placement Vo2ValuePlace();
Placement LapsPlace();
Placement DistancePlace();
Placement CreditPlace();

// The two faces: neither names an installed font, so both draw in the
// stand-in for the layout's sans face (Liberation Sans where installed).
inline constexpr const char* FaceStart = "hgfdfa";
inline constexpr const char* FaceChange = "ffhhfh";

// Draws one text at its place, on white.
void Draw(QPainter& canvas, const std::string& text, const Placement& place);

} // namespace status_text
