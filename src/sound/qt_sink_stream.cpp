/*
 * Feeds Qt's audio sink from the mix. MixerDevice is the read-only sequential device the sink
 * pulls from, rendering through a MixPuller that skips frames lost in a gap. SoundStream owns the
 * device and sink, starts the sink at construction, and checks for errors on each state change. It
 * suspends when idle and keeps SoundOutput's suspended flag in step with its own.
 */
#include "sound/qt_sink_stream.h"

#include "platform/clock.h"
#include "sound/sound_output.h"

namespace {

MixPuller::Samples Samples(const QAudioFormat& format)
{
    switch (format.sampleFormat()) {
    case QAudioFormat::Float:
        return MixPuller::Samples::Float;
    case QAudioFormat::Int32:
        return MixPuller::Samples::Int32;
    case QAudioFormat::UInt8:
        return MixPuller::Samples::UInt8;
    default:
        return MixPuller::Samples::Int16;
    }
}

bool Broken(QAudio::Error error)
{
    // Only open, I/O and fatal errors count as broken; no error or an underrun does not.
    return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
}

} // namespace

MixerDevice::MixerDevice(SoundMixer& mixer, StreamClock& clock, QAudioFormat format, double idleSeconds,
                         std::function<void()> idle)
    : format_(format),
      puller_(mixer, clock, Samples(format), MixPuller::LateFrames::PlayedLate, idleSeconds, std::move(idle))
{
}

qint64 MixerDevice::readData(char* data, qint64 maxSize)
{
    const int frameBytes = puller_.BytesPerFrame();
    // Reads only whole frames: 1002 bytes at 4 bytes a frame renders 250 frames and returns 1000.
    return frameBytes > 0 ? puller_.Pull(data, maxSize / frameBytes, clock_source::Now()) : 0;
}

SoundStream::SoundStream(SoundOutput& output, const QAudioDevice& device, const QAudioFormat& format)
    : output_(output), device_(output.Mixer(), output.Clock(), format, SoundOutput::IdleSeconds,
                               [this] {
                                   // The puller calls idle from inside readData, so suspending is
                                   // queued to this object's thread, where SuspendWhenIdle checks
                                   // again that no run is active and no sound is busy.
                                   QMetaObject::invokeMethod(
                                       this, [this] { SuspendWhenIdle(); }, Qt::QueuedConnection);
                               }),
      sink_(device, format)
{
    device_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    sink_.setBufferSize(format.bytesForDuration(qint64(SoundOutput::BufferSeconds * 1e6)));
    connect(&sink_, &QAudioSink::stateChanged, this, [this](QAudio::State) { CheckError(); });
    sink_.start(&device_);
    // The latency uses the buffer size read back from the sink after start, converted from
    // microseconds, plus the placing lead.
    output_.Clock().SetOutputLatency(double(format.durationForBytes(qint32(sink_.bufferSize()))) / 1e6 +
                                     SoundOutput::PlacingLeadSeconds);
}

bool SoundStream::Failed() const
{
    return Broken(sink_.error());
}

void SoundStream::Resume()
{
    if (!suspended_)
        return;
    suspended_ = false;
    output_.suspended_ = false;
    sink_.resume();
}

void SoundStream::Suspend()
{
    if (suspended_)
        return;
    suspended_ = true;
    output_.suspended_ = true;
    sink_.suspend();
}

void SoundStream::CheckError()
{
    if (Failed())
        output_.StreamFailed();
}

void SoundStream::SuspendWhenIdle()
{
    if (!output_.RunActive() && !output_.Mixer().AnyBusy())
        Suspend();
}

QAudioFormat StreamFormat(const QAudioDevice& device, const SoundFormat& mix)
{
    QAudioFormat format;
    format.setSampleRate(mix.Rate);
    format.setChannelCount(mix.Speakers);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    // If 16-bit is refused, the device's preferred sample format is used at the mix's rate and
    // speakers, with Int16 when that is unknown.
    format.setSampleFormat(device.preferredFormat().sampleFormat());
    if (format.sampleFormat() == QAudioFormat::Unknown)
        format.setSampleFormat(QAudioFormat::Int16);
    return format;
}
