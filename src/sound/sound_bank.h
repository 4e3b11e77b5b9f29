#pragma once
// Every sound the program plays, read once, in the output's format, and kept
// for the program's life. A sound is found by its path, its name matched
// regardless of case; one refused when it was read is refused again, with
// the same reason, whenever it is asked for.

#include "sound/sound_format.h"

#include <QHash>
#include <QString>
#include <string>

class SoundBank {
public:
    explicit SoundBank(SoundFormat format) : format_(format) {}

    // The sound at path (its name matched regardless of case), read on its
    // first use and kept. Throws IoError when it was refused.
    SoundClipPtr Clip(const QString& path);

private:
    SoundFormat format_;
    struct Entry {
        SoundClipPtr Clip;
        std::string ErrorText; // the refusal; empty when read
        std::string ErrorPath;
    };
    QHash<QString, Entry> bank_;
};
