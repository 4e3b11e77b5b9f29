#pragma once
// Qt's audio sink as the output stream, where libpulse is not built in: the
// sink pulls every block from the mix, and holds it in its buffer until it is
// heard, so a late event loop never delays a sound already handed in.

#include "sound/mix_pull.h"
#include "sound/sound_format.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <functional>
#include <limits>

class SoundOutput;

// What the sink reads: each read renders the next block of the mix.
class MixerDevice final : public QIODevice {
public:
    MixerDevice(SoundMixer& mixer, StreamClock& clock, QAudioFormat format, double idleSeconds,
                std::function<void()> idle);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QAudioFormat format_;
    MixPuller puller_;
};

// The sink and what it pulls from; made, used and released on the stream's
// thread.
class SoundStream final : public QObject {
public:
    SoundStream(SoundOutput& output, const QAudioDevice& device, const QAudioFormat& format);
    ~SoundStream() override { sink_.stop(); }

    bool Failed() const;
    bool Suspended() const { return suspended_; }
    void Resume();
    void Suspend();

private:
    void CheckError();
    void SuspendWhenIdle();

    SoundOutput& output_;
    MixerDevice device_;
    QAudioSink sink_;
    bool suspended_ = false;
};

// The stream's format: the mix's rate and speakers, 16-bit where the device
// takes it.
QAudioFormat StreamFormat(const QAudioDevice& device, const SoundFormat& mix);
