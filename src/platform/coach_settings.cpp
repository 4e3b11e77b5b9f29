/*
 * Reads and writes the coach's choices as key=value lines in one settings file. Reading never
 * fails: a missing, unreadable or oversized file yields default settings. Keys are matched without
 * regard to case, and a later line overrides an earlier one. Writing first reads back what is on
 * disk and skips the write when nothing differs; otherwise it replaces the whole file through
 * SafeReplace.
 */
#include "platform/coach_settings.h"

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/safe_replace.h"

#include <QList>
#include <algorithm>

namespace {

// A settings file is two short lines; anything much larger is not one.
constexpr qint64 MaxSettingsBytes = 64 * 1024;

} // namespace

CoachSettings ReadCoachSettings(const QString& folder)
{
    CoachSettings settings;
    QByteArray text;
    try {
        // ReadRegularFile throws IoError for a missing file, one that is not regular, or one over
        // MaxSettingsBytes; all of these give the defaults.
        text = filecheck::ReadRegularFile(folder + CoachSettingsFileName, MaxSettingsBytes);
    } catch (const IoError&) {
        return settings;
    }
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Only the first '=' splits the line, so "Team=a=b" gives Team "a=b".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A file name never holds a folder: such a value is not ours.
        const bool fileName = !value.contains('/') && !value.contains('\\');
        if (key.compare(QLatin1String("Script"), Qt::CaseInsensitive) == 0) {
            if (fileName)
                settings.Script = value;
        } else if (key.compare(QLatin1String("Team"), Qt::CaseInsensitive) == 0) {
            if (fileName)
                settings.Team = value;
        } else if (key.compare(QLatin1String("CountIn"), Qt::CaseInsensitive) == 0)
            settings.CountIn = value.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0;
        else if (key.compare(QLatin1String("VoiceVolume"), Qt::CaseInsensitive) == 0) {
            bool number = false;
            const int volume = value.toInt(&number);
            if (number)
                settings.VoiceVolume = std::clamp(volume, 0, 100);
        } else if (key.compare(QLatin1String("GymScreen"), Qt::CaseInsensitive) == 0)
            settings.GymScreen = value;
    }
    return settings;
}

bool WriteCoachSettings(const QString& folder, const CoachSettings& settings)
{
    // Because parsed settings are compared, a file that differs only in spacing, case or unknown
    // lines is left alone. Exists is checked too, since a missing file also reads as defaults.
    if (ReadCoachSettings(folder) == settings && filecheck::Exists(folder + CoachSettingsFileName))
        return true;
    // The later choices are written only where the coach changed them, so a
    // file of the first two lines stays as it was.
    QByteArray text = "Script=" + settings.Script.toUtf8() + "\nTeam=" + settings.Team.toUtf8() + "\n";
    if (settings.CountIn)
        text += "CountIn=On\n";
    if (settings.VoiceVolume != CoachSettings{}.VoiceVolume)
        text += "VoiceVolume=" + QByteArray::number(settings.VoiceVolume) + "\n";
    if (!settings.GymScreen.isEmpty())
        text += "GymScreen=" + settings.GymScreen.toUtf8() + "\n";
    try {
        textfile::SafeReplace(folder + CoachSettingsFileName, text.toStdString());
    } catch (const IoError&) {
        return false;
    }
    return true;
}
