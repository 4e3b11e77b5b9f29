#include "sound/sound_bank.h"

#include "platform/errors.h"
#include "sound/sound_decoder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The bank's key: the folder as given, the name regardless of case.
QString BankKey(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + '/' + info.fileName().toLower();
}

// The file itself or, where the file system tells case apart, the entry of
// its folder whose name matches ignoring case.
QString ResolveCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir folder = info.dir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return path;
}

} // namespace

SoundClipPtr SoundBank::Clip(const QString& path)
{
    const QString key = BankKey(path);
    auto it = bank_.find(key);
    if (it == bank_.end()) {
        Entry entry;
        try {
            entry.Clip = sound_decoder::DecodeFile(ResolveCase(path), format_);
        } catch (const IoError& e) {
            entry.ErrorText = e.Text();
            entry.ErrorPath = e.Path();
        }
        it = bank_.insert(key, entry);
    }
    if (!it->Clip)
        throw IoError(it->ErrorText, it->ErrorPath);
    return it->Clip;
}
