#pragma once
// Reads a WAV sound into memory in the output's format. The decoding is
// libsndfile's; what we add is the refusal of anything that is not a plain,
// complete PCM WAV of a sensible size, each with a clear reason, so a damaged
// file is found when it is read and never while a test is running.

#include "sound/sound_format.h"

#include <QByteArray>
#include <QString>

namespace sound_decoder {

// Largest sound file read (bytes) and longest sound kept (seconds).
inline constexpr long long MaxFileBytes = 16LL * 1024 * 1024;
inline constexpr double MaxSeconds = 60.0;

// Reads the file at path. It must be a regular file (a link to one is
// followed) no larger than MaxFileBytes. Throws IoError naming the file.
SoundClipPtr DecodeFile(const QString& path, const SoundFormat& out);

// Decodes the bytes of a WAV file; path only names it in errors.
SoundClipPtr DecodeBytes(const QByteArray& bytes, const QString& path, const SoundFormat& out);

// A tone of the given pitch and length, faded in and out over 5 ms.
SoundClipPtr Tone(const SoundFormat& out, double hertz, double seconds, float level);

} // namespace sound_decoder
