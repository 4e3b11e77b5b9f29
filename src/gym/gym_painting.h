#pragma once
// The gym display's picture: where each part stands in a picture of a given
// size, and drawing the parts of a frame into a QPainter. Meant to be read
// from the far end of a 20 m hall: white on black, the level and shuttle
// digits 36 % of the picture's height, the state line's capitals 21 %, and a
// rest's countdown as large as the digits.

#include "gym/gym_board.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

// The share of the picture's height the ink of the big digits fills, and of
// the state line's capitals.
constexpr double DigitInkShare = 0.36;
constexpr double StateInkShare = 0.21;

struct GymLayout {
    QSize Size;
    QRect LevelCaption, ShuttleCaption;
    QRect Level, Shuttle; // the boxes of the big digits
    int DigitPixels = 0;  // the digits' font size in pixels
    QRect State;
    int StatePixels = 0; // the state line's font size in pixels
    QRect Bar;
    QRect TimeRun, Distance, Speed, NextBeep, StillRunning; // the row under the bar
    int RowPixels = 0;
    // Where a countdown stands as large as the digits: the state line, the
    // bar and the row under it, none of which a rest needs.
    QRect Countdown;
    QRect TilesArea;
    std::vector<QRect> Tiles;
};

// The layout for a picture of size holding tileCount tiles.
GymLayout LayOutGym(QSize size, int tileCount);

// The parts of a frame, each drawn whole on its own background.
enum class GymPart {
    Captions,
    Level,
    Shuttle,
    State,
    Bar,
    TimeRun,
    Distance,
    Speed,
    NextBeep,
    StillRunning,
    Countdown,
    Tiles
};
QRect PartRect(const GymLayout& layout, GymPart part);
void PaintGymPart(QPainter& painter, const GymLayout& layout, const GymFrame& frame, GymPart part);
// Every part the frame shows whose rect meets dirty.
void PaintGym(QPainter& painter, const GymLayout& layout, const GymFrame& frame, const QRect& dirty);
// The parts that differ between two frames (all of them when before is null).
std::vector<GymPart> ChangedParts(const GymLayout& layout, const GymFrame* before, const GymFrame& now);

// What a tile width wide, at a font size of pixels, shows of a player's caption: the shirt number
// and name where they fit at a readable size; where they do not, the shirt
// number alone, or without one the name cut at its end ("ALEXANDR…"), so
// its beginning stays.
struct TileText {
    QString Text;
    int Pixels = 0;
};
TileText TileLabel(const GymTile& tile, int width, int pixels);
