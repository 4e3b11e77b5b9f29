#pragma once
// Texts that tell the coach where a file is and what to do about it: the
// missing data files at start-up, the help document that cannot be shown,
// and the confirmation of a save.

#include <QString>
#include <QStringList>
#include <QTime>

// Start-up found data files missing: names each one and the folders looked
// in (the program folder, then the shipped files' folder where there is
// one), and how to get them back.
QString MissingDataFilesText(const QStringList& folders, const QStringList& missing);

// Help > Display Help File: the document is not there.
QString HelpFileMissingText(const QString& path);
// Help > Display Help File: no program on this computer shows PDF documents.
QString NoPdfViewerText(const QString& path);

// The status bar after Save Results: how many results went into which file.
QString ResultsSavedText(int count, const QString& path, const QTime& at);
