#pragma once
// The faces the layout names. The layout was drawn with the Windows faces of
// its day ("MS Sans Serif", "Arial", "Times New Roman"...) and with face
// names that exist nowhere, for which Windows takes its own sans face. Where
// those faces are not installed, the Liberation faces stand in: they have the
// same character widths, so texts fit where the layout puts them. Without
// them the system's face is used.

#include <QFont>
#include <QString>

namespace fonts {

// The installed family that draws a face named by the layout: the face
// itself where it is installed; else Liberation Serif for the serif faces,
// Liberation Mono for the fixed-pitch ones and Liberation Sans for every
// other name, where present; else the system's default family.
QString ResolveFace(const QString& faceName);

// The layout's font: the resolved face at a character height of pixelSize
// pixels (a negative font height of the layout).
QFont LayoutFont(const QString& faceName, int pixelSize);

// The font of the program's windows and their controls.
QFont WindowFont();

// The font with the pixel size at which a text cell (ascent + descent) is
// cellHeight pixels high (a positive font height of the layout).
QFont WithCellHeight(QFont font, int cellHeight);

} // namespace fonts
