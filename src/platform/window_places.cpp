/*
 * Keeps one base64 geometry per window name in a small key=value file in the given folder. Each
 * read and each write parses the whole file again through ReadPlaces. A write merges the window
 * into that map and replaces the file whole, so the other windows' lines survive, and any read
 * failure simply gives an empty map.
 */
#include "platform/window_places.h"

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/safe_replace.h"

#include <QMap>

namespace {

// A few windows' lines; anything much larger is not this file.
constexpr qint64 MaxPlacesBytes = 64 * 1024;

QMap<QString, QByteArray> ReadPlaces(const QString& folder)
{
    QMap<QString, QByteArray> places;
    QByteArray text;
    try {
        text = filecheck::ReadRegularFile(folder + WindowPlacesFileName, MaxPlacesBytes);
    } catch (const IoError&) {
        return places;
    }
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype equals = line.indexOf('=');
        // Skips lines without '=' or with an empty key; values that fail to decode or are empty
        // are dropped without rejecting the rest of the file.
        if (equals <= 0)
            continue;
        const auto decoded =
            QByteArray::fromBase64Encoding(line.mid(equals + 1).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && !decoded.decoded.isEmpty())
            places.insert(QString::fromLatin1(line.left(equals).trimmed()), decoded.decoded);
    }
    return places;
}

} // namespace

QByteArray ReadWindowPlace(const QString& folder, const QString& window)
{
    return ReadPlaces(folder).value(window);
}

bool WriteWindowPlace(const QString& folder, const QString& window, const QByteArray& geometry)
{
    QMap<QString, QByteArray> places = ReadPlaces(folder);
    // Leaves the disk alone when the stored value already matches and the file exists.
    if (places.value(window) == geometry && filecheck::Exists(folder + WindowPlacesFileName))
        return true;
    places.insert(window, geometry);
    std::string text;
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        text += it.key().toLatin1().toStdString() + "=" + it.value().toBase64().toStdString() + "\n";
    try {
        textfile::SafeReplace(folder + WindowPlacesFileName, text);
    } catch (const IoError&) {
        return false;
    }
    return true;
}
