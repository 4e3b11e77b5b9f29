#pragma once
// Which screen the gym display opens on: the one it stood on last, where
// that screen is still there; else one other than the main window's, for
// the projector or television beside the coach's laptop; else the main
// window's own.

#include <QString>
#include <QStringList>

// The index in screens (by name) to open on; -1 when there are none.
int ChooseGymScreen(const QStringList& screens, const QString& mainWindowScreen, const QString& remembered);
