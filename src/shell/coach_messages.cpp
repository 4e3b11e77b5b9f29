/*
 * Builds the texts shown to the coach. Each one puts a path into the platform's native separator
 * form through Native, and breaks its lines with carriage returns.
 */
#include "shell/coach_messages.h"

#include <QDir>

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString MissingDataFilesText(const QStringList& folders, const QStringList& missing)
{
    QStringList shown;
    for (const QString& folder : folders)
        shown << Native(folder);
    // The wording takes "both folders" for any count other than one. With one folder and two
    // missing files it reads "these files are missing from its folder", then the folder, a blank
    // line, and each file on its own line indented four spaces.
    const QString where =
        folders.size() == 1 ? " missing from its folder\r" : " missing from both folders it looks in\r";
    return "Korvalindesset cannot start: " + QString(missing.size() == 1 ? "this file is" : "these files are") + where +
           shown.join("\r") + "\r\r    " + missing.join("\r    ") +
           "\r\rTo restore them, start the program again with ./run from its source folder, or reinstall the "
           "Korvalindesset package. Your players files and scripts are kept.";
}

QString HelpFileMissingText(const QString& path)
{
    return "The help document cannot be found. It should be here:\r" + Native(path) +
           "\rStart the program again with ./run, or reinstall the Korvalindesset package, to restore it.";
}

QString NoPdfViewerText(const QString& path)
{
    return "No program to show PDF documents is set up on this computer, so the help document cannot be "
           "opened.\rInstall a PDF viewer (for example Evince or Okular), or open the document with any PDF "
           "reader:\r" +
           Native(path);
}

QString ResultsSavedText(int count, const QString& path, const QTime& at)
{
    // A count of zero gets its own sentence rather than "0 results". A count of 1 reads "1
    // result", and any other count is plural.
    if (count == 0)
        return "No new results to save (" + at.toString("HH:mm") + "): every recorded result is already in " +
               Native(path);
    return "Saved at " + at.toString("HH:mm") + ": " + QString::number(count) + (count == 1 ? " result" : " results") +
           " to " + Native(path);
}
