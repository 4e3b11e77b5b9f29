#pragma once
// The gym display's picture: where each part stands in a picture of a given
// size, and drawing the parts of a frame into a QPainter. Meant to be read
// from the far end of a gym: white on black, the level and shuttle digits at
// least a quarter of the picture's height.

#include "gym/gym_board.h"

#include <QRect>
#include <QSize>
#include <vector>

class QPainter;

struct GymLayout {
    QSize Size;
    QRect LevelCaption, ShuttleCaption;
    QRect Level, Shuttle; // the boxes of the big digits
    int DigitPixels = 0;  // the digits' font size in pixels
    QRect State;
    QRect Bar;
    QRect TimeRun, Distance;
    QRect TilesArea;
    std::vector<QRect> Tiles;
};

// The layout for a picture of size holding tileCount tiles.
GymLayout LayOutGym(QSize size, int tileCount);

// The parts of a frame, each drawn whole on its own background.
enum class GymPart { Captions, Level, Shuttle, State, Bar, TimeRun, Distance, Tiles };
QRect PartRect(const GymLayout& layout, GymPart part);
void PaintGymPart(QPainter& painter, const GymLayout& layout, const GymFrame& frame, GymPart part);
// Every part whose rect meets dirty.
void PaintGym(QPainter& painter, const GymLayout& layout, const GymFrame& frame, const QRect& dirty);
// The parts that differ between two frames (all of them when before is null).
std::vector<GymPart> ChangedParts(const GymLayout& layout, const GymFrame* before, const GymFrame& now);
