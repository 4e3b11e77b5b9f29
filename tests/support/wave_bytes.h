#pragma once
// Small WAV files made in memory for the sound tests: PCM of a given shape
// holding a sine, and the shipped sounds read as bytes.

#include "support/file_bytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace testsupport {

inline void PutU32(QByteArray& b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
inline void PutU16(QByteArray& b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

// A PCM WAV file (8, 16 or 24 bits) of frames frames of a 440 Hz sine at the
// given level, every channel alike.
inline QByteArray PcmWave(int rate, int channels, int bits, int frames, double level = 0.5)
{
    const int bytes = bits / 8;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const double v = level * std::sin(2.0 * M_PI * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                data.append(char(quint8(std::lround(128.0 + v * 127.0))));
            } else {
                const qint32 s = qint32(std::lround(v * double((1 << (bits - 1)) - 1)));
                for (int k = 0; k < bytes; ++k)
                    data.append(char((s >> (8 * k)) & 0xFF));
            }
        }
    }
    QByteArray wav("RIFF");
    PutU32(wav, quint32(36 + data.size()));
    wav += "WAVEfmt ";
    PutU32(wav, 16);
    PutU16(wav, 1);
    PutU16(wav, quint16(channels));
    PutU32(wav, quint32(rate));
    PutU32(wav, quint32(rate * channels * bytes));
    PutU16(wav, quint16(channels * bytes));
    PutU16(wav, quint16(bits));
    wav += "data";
    PutU32(wav, quint32(data.size()));
    return wav + data;
}

inline QByteArray ShippedSound(const QString& name)
{
    return ReadBytes(QString(KV_ASSETS_DIR) + "/" + name);
}

} // namespace testsupport
