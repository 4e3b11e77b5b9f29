#pragma once
// The names under which the script list shows the shipped scripts: what a
// coach knows them by, the classic 20 m test first in the list. The files
// keep their names; every other script is shown under its file's name.

#include <QString>

// The list's text for a script entry (its file name less ".txt").
QString ScriptDisplayName(const QString& entry);
