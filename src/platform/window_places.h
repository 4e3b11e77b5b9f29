#pragma once
// Where the coach left the windows: for each window the geometry Qt saves
// (its size, its place and whether it was maximised), kept in a small file
// in the program folder so the next start shows it there again. Like the
// coach's settings, the file is only a convenience: a missing, damaged or
// unwritable one is harmless.
//
//     MainWindow=AdnQywADAAAAAAAA...
//     StatisticsWindow=AdnQywADAAAAAAAA...

#include <QByteArray>
#include <QString>

inline const QString WindowPlacesFileName = QStringLiteral("Korvalindesset windows.ini");
inline const QString MainWindowPlace = QStringLiteral("MainWindow");
inline const QString StatisticsWindowPlace = QStringLiteral("StatisticsWindow");

// The geometry kept for window in folder (ending in "/"); empty when there
// is none.
QByteArray ReadWindowPlace(const QString& folder, const QString& window);

// Keeps geometry for window, beside the other windows', through a temporary
// file renamed into place. False when it could not be written.
bool WriteWindowPlace(const QString& folder, const QString& window, const QByteArray& geometry);
