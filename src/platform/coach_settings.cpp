#include "platform/coach_settings.h"

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/safe_replace.h"

#include <QList>

namespace {

// A settings file is two short lines; anything much larger is not one.
constexpr qint64 MaxSettingsBytes = 64 * 1024;

} // namespace

CoachSettings ReadCoachSettings(const QString& folder)
{
    CoachSettings settings;
    QByteArray text;
    try {
        text = filecheck::ReadRegularFile(folder + CoachSettingsFileName, MaxSettingsBytes);
    } catch (const IoError&) {
        return settings;
    }
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A file name never holds a folder: such a value is not ours.
        if (value.contains('/') || value.contains('\\'))
            continue;
        if (key.compare(QLatin1String("Script"), Qt::CaseInsensitive) == 0)
            settings.Script = value;
        else if (key.compare(QLatin1String("Team"), Qt::CaseInsensitive) == 0)
            settings.Team = value;
    }
    return settings;
}

bool WriteCoachSettings(const QString& folder, const CoachSettings& settings)
{
    if (ReadCoachSettings(folder) == settings && filecheck::Exists(folder + CoachSettingsFileName))
        return true;
    const QByteArray text = "Script=" + settings.Script.toUtf8() + "\nTeam=" + settings.Team.toUtf8() + "\n";
    try {
        textfile::SafeReplace(folder + CoachSettingsFileName, text.toStdString());
    } catch (const IoError&) {
        return false;
    }
    return true;
}
