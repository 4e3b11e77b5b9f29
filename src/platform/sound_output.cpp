#include "platform/sound_output.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/sound_decoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The stream is pulled by the audio backend: each read renders the next block
// of the mix. The block is held in the sink's buffer until it is heard, so a
// late event loop never delays a sound already handed in.
class MixerDevice final : public QIODevice {
public:
    MixerDevice(SoundMixer& mixer, StreamClock& clock, QAudioFormat format, QObject* parent)
        : QIODevice(parent), mixer_(mixer), clock_(clock), format_(format)
    {
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const int frameBytes = format_.bytesPerFrame();
        if (frameBytes <= 0)
            return 0;
        const qint64 frames = maxSize / frameBytes;
        const int speakers = format_.channelCount();
        block_.resize(std::size_t(frames * speakers));
        mixer_.Render(block_.data(), frames);
        clock_.Note(mixer_.Position(), clock_source::Now());
        const qint64 samples = frames * speakers;
        switch (format_.sampleFormat()) {
        case QAudioFormat::Float:
            std::memcpy(data, block_.data(), std::size_t(samples) * sizeof(float));
            break;
        case QAudioFormat::Int32:
            for (qint64 i = 0; i < samples; ++i)
                reinterpret_cast<qint32*>(data)[i] = qint32(std::lround(double(block_[std::size_t(i)]) * 2147483647.0));
            break;
        case QAudioFormat::UInt8:
            for (qint64 i = 0; i < samples; ++i)
                reinterpret_cast<quint8*>(data)[i] = quint8(std::lround(128.0f + block_[std::size_t(i)] * 127.0f));
            break;
        default:
            for (qint64 i = 0; i < samples; ++i)
                reinterpret_cast<qint16*>(data)[i] = qint16(std::lround(block_[std::size_t(i)] * 32767.0f));
            break;
        }
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundMixer& mixer_;
    StreamClock& clock_;
    QAudioFormat format_;
    std::vector<float> block_;
};

namespace {

// The sink holds about this much sound ahead of what is heard: enough for
// the program to be held up by that much, on a loaded machine, without a gap
// (a gap would shift every sound after it).
constexpr double BufferSeconds = 0.25;
// Sounds are placed this far past the frames the output may have rendered,
// so each still finds its frame ahead when it is handed in.
constexpr double PlacingLeadSeconds = 0.03;

QAudioFormat OutputFormat(const QAudioDevice& device)
{
    QAudioFormat format = device.preferredFormat();
    if (format.sampleRate() <= 0)
        format.setSampleRate(44100);
    if (format.channelCount() <= 0 || format.channelCount() > 8)
        format.setChannelCount(2);
    QAudioFormat int16 = format;
    int16.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(int16))
        return int16;
    if (format.sampleFormat() == QAudioFormat::Unknown)
        format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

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

}  // namespace

SoundOutput& SoundOutput::Instance()
{
    // Owned by the application object, so the stream closes before Qt does.
    static SoundOutput* output = nullptr;
    if (!output) {
        output = new SoundOutput();
        if (QCoreApplication::instance()) {
            output->setParent(QCoreApplication::instance());
            QObject::connect(output, &QObject::destroyed, [] { output = nullptr; });
        }
    }
    return *output;
}

SoundOutput::SoundOutput() { Open(); }

SoundOutput::~SoundOutput()
{
    // The stream's objects go with its thread (see Open).
    if (thread_) {
        thread_->quit();
        thread_->wait();
    }
}

void SoundOutput::Open()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    SoundFormat format;
    QAudioFormat audio;
    if (!device.isNull()) {
        audio = OutputFormat(device);
        format = SoundFormat{audio.sampleRate(), audio.channelCount()};
    }
    mixer_ = std::make_unique<SoundMixer>(format);
    clock_ = std::make_unique<StreamClock>(mixer_->Format().Rate, clock_source::TicksPerSecond());
    toneChannel_ = mixer_->AddChannel();
    tone_ = sound_decoder::Tone(mixer_->Format(), 1000.0, 0.2, 0.6f);
    if (device.isNull()) {
        qWarning("No sound output device: the test runs without sound.");
        return;
    }
    thread_ = new QThread(this);
    thread_->setObjectName("Sound output");
    thread_->start(QThread::TimeCriticalPriority);
    streamSide_ = std::make_unique<QObject>();
    streamSide_->moveToThread(thread_);
    // Closed on the stream's own thread as it ends, when nothing else runs there.
    connect(
        thread_, &QThread::finished, thread_,
        [this] {
            if (sink_)
                sink_->stop();
            sink_.reset();
            device_.reset();
            streamSide_.reset();
        },
        Qt::DirectConnection);
    QMetaObject::invokeMethod(
        streamSide_.get(),
        [this, device, audio] {
            device_ = std::make_unique<MixerDevice>(*mixer_, *clock_, audio, nullptr);
            device_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            sink_ = std::make_unique<QAudioSink>(device, audio);
            sink_->setBufferSize(audio.bytesForDuration(qint64(BufferSeconds * 1e6)));
            sink_->start(device_.get());
            available_ = sink_->error() == QAudio::NoError;
        },
        Qt::BlockingQueuedConnection);
    if (!available_)
        qWarning("The sound output cannot be opened: the test runs without sound.");
}

SoundClipPtr SoundOutput::Clip(const QString& path)
{
    const QString key = BankKey(path);
    auto it = bank_.find(key);
    if (it == bank_.end()) {
        Entry entry;
        try {
            entry.Clip = sound_decoder::DecodeFile(ResolveCase(path), mixer_->Format());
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

void SoundOutput::Anchor(std::int64_t ticks)
{
    const std::int64_t ticksPerSecond = clock_source::TicksPerSecond();
    timeline_ = SoundTimeline{ticks, FrameNow() + (ticks - clock_source::Now()) * mixer_->Format().Rate / ticksPerSecond,
                              ticksPerSecond, mixer_->Format().Rate};
}

std::int64_t SoundOutput::FrameAt(std::int64_t ticks)
{
    if (!timeline_.Anchored())
        Anchor(clock_source::Now());
    return timeline_.FrameAt(ticks);
}

std::int64_t SoundOutput::FrameNow()
{
    const auto lead = std::int64_t(PlacingLeadSeconds * mixer_->Format().Rate);
    const std::int64_t now = clock_->FrameAt(clock_source::Now());
    return std::max(now, mixer_->Position()) + lead;
}

void SoundOutput::PlayTone() { mixer_->PlayAt(toneChannel_, tone_, FrameNow()); }
