/*
 * Moves a team file into the deleted-teams folder beside it. The source must exist as a file or as
 * a link. The folder is created with mkpath first, and only then does MoveAsideDated move the file
 * and return the new path.
 */
#include "teams/team_deletion.h"

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_removal.h"
#include "platform/text_file.h"

#include <QDir>

QString MoveTeamFileAside(const QString& folder, const QString& fileName, const QDateTime& now)
{
    const QString from = folder + fileName;
    const std::string local = QDir::toNativeSeparators(from).toStdString();
    // A linked team file goes aside as the link; what it points to stays.
    if (!filecheck::IsFile(from) && !filecheck::IsLink(from))
        throw IoError("File not found", local);
    const QString aside = folder + DeletedTeamsFolder;
    if (!QDir().mkpath(aside))
        throw IoError(textfile::OpenErrorText(aside + "/" + fileName, true),
                      QDir::toNativeSeparators(aside).toStdString());
    return textfile::MoveAsideDated(from, aside, now);
}
