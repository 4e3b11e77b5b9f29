#include "platform/sound_player.h"

#include "platform/errors.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>
#include <cmath>
#include <cstring>

// How sounds are played. Measured with Qt 6.4 and PulseAudio: one QSoundEffect
// reused for every play falls silent after a few plays, while a fresh one per
// play is heard every time with about 18 ms latency. So every Play() starts a
// fresh effect; to keep the latency down, the next effect for the same file is
// created and loaded right after a play, ready for the next one.

namespace {

std::function<SoundPlayer*(QObject*)>& Factory()
{
    static std::function<SoundPlayer*(QObject*)> factory;
    return factory;
}

std::function<void()>& ToneHook()
{
    static std::function<void()> hook;
    return hook;
}

// The file itself, or, where the file system tells case apart, the one
// entry of its folder whose name matches ignoring case.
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

quint32 U32(const QByteArray& data, qsizetype at)
{
    uchar bytes[4] = {};
    if (at >= 0 && at + 4 <= data.size())
        std::memcpy(bytes, data.constData() + at, 4);
    return qFromLittleEndian<quint32>(bytes);
}
quint16 U16(const QByteArray& data, qsizetype at)
{
    uchar bytes[2] = {};
    if (at >= 0 && at + 2 <= data.size())
        std::memcpy(bytes, data.constData() + at, 2);
    return qFromLittleEndian<quint16>(bytes);
}

[[noreturn]] void NotAWave(const QString& path, const std::string& why)
{
    throw IoError("Not a playable WAV sound file (" + why + ")", path.toStdString());
}

// Checks that the file is a PCM WAV file a player can start. The file's size
// and time are remembered, so an unchanged file is read once.
void CheckWaveFile(const QString& path)
{
    struct Seen {
        qint64 Size;
        QDateTime Modified;
    };
    static QHash<QString, Seen> checked;

    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw IoError("Sound file not found", path.toStdString());
    const auto it = checked.constFind(path);
    if (it != checked.constEnd() && it->Size == info.size() && it->Modified == info.lastModified())
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError("Sound file cannot be read", path.toStdString());
    // The headers of a WAV file lie well within its first 64 KiB.
    const QByteArray data = file.read(65536);
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        NotAWave(path, "no RIFF WAVE header");

    bool haveFormat = false;
    bool haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= data.size() && !(haveFormat && haveData)) {
        const QByteArray id = data.mid(pos, 4);
        const quint32 size = U32(data, pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > data.size())
                NotAWave(path, "format chunk too short");
            const quint16 tag = U16(data, body);
            const quint16 channels = U16(data, body + 2);
            const quint32 rate = U32(data, body + 4);
            const quint16 bits = U16(data, body + 14);
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                NotAWave(path, "compressed audio");
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                NotAWave(path, "unusual sample format");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                NotAWave(path, "sound data before its format");
            if (size == 0 || info.size() <= body)
                NotAWave(path, "no sound data");
            haveData = true;
        }
        pos = body + qsizetype(size) + qsizetype(size & 1);
    }
    if (!haveFormat)
        NotAWave(path, "no format chunk");
    if (!haveData)
        NotAWave(path, "no sound data");
    checked.insert(path, Seen{info.size(), info.lastModified()});
}

bool AudioOutputAvailable() { return !QMediaDevices::audioOutputs().isEmpty(); }

class QtSoundPlayer final : public SoundPlayer {
public:
    explicit QtSoundPlayer(QObject* parent) : SoundPlayer(parent) {}

    void Open(const QString& path) override
    {
        CutOff();
        const QString resolved = ResolveCase(path);
        CheckWaveFile(resolved);
        if (resolved != path_) {
            DropSpare();
            path_ = resolved;
        }
    }

    bool Play() override
    {
        if (path_.isEmpty() || !AudioOutputAvailable())
            return false;
        QSoundEffect* effect = spare_ ? spare_ : MakeEffect();
        spare_ = nullptr;
        if (effect->status() == QSoundEffect::Error) {
            effect->deleteLater();
            return false;
        }
        playing_.append(effect);
        effect->play();
        spare_ = MakeEffect();
        return true;
    }

private:
    QSoundEffect* MakeEffect()
    {
        auto* effect = new QSoundEffect(this);
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
            if (effect->status() != QSoundEffect::Error)
                return;
            if (effect == spare_)
                spare_ = nullptr;
            if (playing_.removeAll(effect) > 0)
                FallbackTone();
            effect->deleteLater();
        });
        connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
            if (!effect->isPlaying() && playing_.removeAll(effect) > 0)
                effect->deleteLater();
        });
        effect->setSource(QUrl::fromLocalFile(path_));
        return effect;
    }

    void CutOff()
    {
        const QList<QSoundEffect*> playing = std::exchange(playing_, {});
        for (QSoundEffect* effect : playing) {
            effect->stop();
            effect->deleteLater();
        }
    }

    void DropSpare()
    {
        if (spare_)
            spare_->deleteLater();
        spare_ = nullptr;
    }

    QString path_;
    QSoundEffect* spare_ = nullptr;
    QList<QSoundEffect*> playing_;
};

// A 1000 Hz tone of 200 ms through the default output; deletes itself.
class Tone final : public QObject {
public:
    explicit Tone(QObject* parent) : QObject(parent)
    {
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const int samples = 44100 / 5;
        QByteArray pcm(samples * 2, Qt::Uninitialized);
        auto* out = reinterpret_cast<qint16*>(pcm.data());
        for (int i = 0; i < samples; ++i) {
            // 5 ms fades keep the edges from clicking.
            const double fade = std::min({1.0, i / 220.0, (samples - i) / 220.0});
            out[i] = qint16(std::lround(0.6 * 32767.0 * fade * std::sin(2.0 * M_PI * 1000.0 * i / 44100.0)));
        }
        buffer_.setData(pcm);
        buffer_.open(QIODevice::ReadOnly);
        sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState || state == QAudio::StoppedState)
                deleteLater();
        });
        sink_->start(&buffer_);
    }

private:
    QBuffer buffer_;
    QAudioSink* sink_ = nullptr;
};

class RecordingPlayer final : public SoundPlayer {
public:
    RecordingPlayer(QObject* parent, SoundRecorder* recorder) : SoundPlayer(parent), recorder_(recorder) {}

    void Open(const QString& path) override
    {
        recorder_->Events.push_back({SoundEvent::Opened, objectName(), path});
        opened_.clear();
        if (recorder_->FailOpen.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive))
            throw IoError("Sound file not found", path.toStdString());
        opened_ = path;
    }

    bool Play() override
    {
        if (opened_.isEmpty())
            return false;
        recorder_->Events.push_back({SoundEvent::Played, objectName(), opened_});
        return recorder_->PlayStarts;
    }

private:
    SoundRecorder* recorder_;
    QString opened_;
};

}  // namespace

SoundPlayer* CreateSoundPlayer(QObject* parent)
{
    if (Factory())
        return Factory()(parent);
    return new QtSoundPlayer(parent);
}

void SetSoundPlayerFactory(std::function<SoundPlayer*(QObject*)> factory) { Factory() = std::move(factory); }

void FallbackTone()
{
    if (ToneHook()) {
        ToneHook()();
        return;
    }
    if (AudioOutputAvailable() && qApp)
        new Tone(qApp);
    else
        QApplication::beep();
}

void SetFallbackToneHook(std::function<void()> hook) { ToneHook() = std::move(hook); }

SoundRecorder::SoundRecorder()
{
    SetSoundPlayerFactory([this](QObject* parent) -> SoundPlayer* { return new RecordingPlayer(parent, this); });
    SetFallbackToneHook([this] { Events.push_back({SoundEvent::Tone, {}, {}}); });
}

SoundRecorder::~SoundRecorder()
{
    SetSoundPlayerFactory({});
    SetFallbackToneHook({});
}

QStringList SoundRecorder::Played(const QString& channel) const
{
    QStringList names;
    for (const SoundEvent& event : Events) {
        if (event.What == SoundEvent::Played && event.Channel == channel)
            names << QFileInfo(event.Path).fileName();
    }
    return names;
}

int SoundRecorder::ToneCount() const
{
    int count = 0;
    for (const SoundEvent& event : Events)
        count += event.What == SoundEvent::Tone;
    return count;
}
