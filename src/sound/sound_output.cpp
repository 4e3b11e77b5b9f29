#include "sound/sound_output.h"

#include "platform/clock.h"
#if KV_HAVE_PULSE
#include "sound/pulse_stream.h"
#endif
#include "sound/qt_sink_stream.h"
#include "sound/sound_decoder.h"
#include "sound/sound_status.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// Qt's PulseAudio backend connects to the sound server once, when it is
// first asked for a device, and never again: asked while no server runs, it
// leaves the program without sound for its life. So on Linux it is asked
// only once the server's socket answers; elsewhere, and for a server named in
// another form, it is asked at once.
bool SoundServerAnswers()
{
#if defined(Q_OS_LINUX)
    QString path = qEnvironmentVariable("PULSE_SERVER");
    if (path.startsWith("unix:"))
        path = path.mid(5);
    if (path.isEmpty() && qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        path = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native";
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (!path.startsWith('/') || std::size_t(name.size()) >= sizeof address.sun_path)
        return true;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
#else
    return true;
#endif
}

// Where the program was built with libpulse, the stream speaks to the sound
// server itself (pulse_stream.h); Qt's sink is the way elsewhere.
bool UsesPulse()
{
#if KV_HAVE_PULSE
    return true;
#else
    return false;
#endif
}

std::function<bool()>& Opener()
{
    static std::function<bool()> open;
    return open;
}

// The format of the mix: the output device's preferred rate and speakers.
SoundFormat MixFormat()
{
    if (Opener() || !SoundServerAnswers())
        return SoundFormat{};
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return SoundFormat{};
    const QAudioFormat preferred = device.preferredFormat();
    SoundFormat format;
    if (preferred.sampleRate() > 0)
        format.Rate = preferred.sampleRate();
    if (preferred.channelCount() > 0 && preferred.channelCount() <= 8)
        format.Speakers = preferred.channelCount();
    return format;
}

} // namespace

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

int SoundOutput::StreamFake::live_ = 0;
SoundOutput::StreamFake::StreamFake(std::function<bool()> open) : Open(std::move(open))
{
    if (live_++ == 0)
        Opener() = [] { return Installed()->Open && Installed()->Open(); };
}
SoundOutput::StreamFake::~StreamFake()
{
    if (--live_ == 0)
        Opener() = nullptr;
}

SoundOutput::SoundOutput()
{
    mixer_ = std::make_unique<SoundMixer>(MixFormat());
    bank_ = std::make_unique<SoundBank>(mixer_->Format());
    clock_ = std::make_unique<StreamClock>(mixer_->Format().Rate, clock_source::TicksPerSecond());
    toneChannel_ = mixer_->AddChannel();
    tone_ = sound_decoder::Tone(mixer_->Format(), 1000.0, 0.2, 0.6f);
    if (!Opener() && !UsesPulse()) {
        thread_ = new QThread(this);
        thread_->setObjectName("Sound output");
        thread_->start(QThread::TimeCriticalPriority);
        streamSide_ = std::make_unique<QObject>();
        streamSide_->moveToThread(thread_);
        // Closed on the stream's own thread as it ends, when nothing else runs there.
        connect(
            thread_, &QThread::finished, thread_,
            [this] {
                stream_.reset();
                streamSide_.reset();
            },
            Qt::DirectConnection);
    }
    retry_ = new QTimer(this);
    retry_->setInterval(int(RetrySeconds * 1000));
    connect(retry_, &QTimer::timeout, this, [this] { RetryDuringRun(); });
    SetWorking(OpenStream());
}

SoundOutput::~SoundOutput()
{
    pulse_.reset();
    // The stream's objects go with its thread (see the constructor).
    if (thread_) {
        thread_->quit();
        thread_->wait();
    }
}

bool SoundOutput::OpenStream()
{
    if (Opener())
        return Opener()();
    if (UsesPulse())
        return OpenPulseStream();
    const QAudioDevice device = SoundServerAnswers() ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (device.isNull()) {
        qWarning("No sound output device: the test runs without sound.");
        return false;
    }
    const QAudioFormat format = StreamFormat(device, mixer_->Format());
    bool opened = false;
    QMetaObject::invokeMethod(
        streamSide_.get(),
        [this, device, format, &opened] {
            stream_.reset();
            suspended_ = false;
            stream_ = std::make_unique<SoundStream>(*this, device, format);
            opened = !stream_->Failed();
            if (!opened)
                stream_.reset();
        },
        Qt::BlockingQueuedConnection);
    if (!opened)
        qWarning("The sound output cannot be opened: the test runs without sound.");
    return opened;
}

bool SoundOutput::Reopen()
{
    if (working_)
        return true;
    SetWorking(OpenStream());
    return working_;
}

void SoundOutput::StreamFailed()
{
    if (!working_.exchange(false))
        return;
    sound_status::Report(false);
    // One try at once: the server may be back already. After that, during a
    // run, every RetrySeconds; between runs, the next Start.
    QMetaObject::invokeMethod(
        this, [this] { RetryDuringRun(); }, Qt::QueuedConnection);
}

void SoundOutput::RetryDuringRun()
{
    if (working_) {
        retry_->stop();
        return;
    }
    if (Reopen()) {
        retry_->stop();
        if (runActive_)
            TieToNewStream();
        return;
    }
    if (runActive_)
        retry_->start();
}

// The run goes on while the stream was away, on its timeline in counter
// readings. The new stream's frames stand elsewhere against the counter: the
// timeline is tied to them afresh from its anchor, so every later sound comes
// on the moment the run's Start set. What was handed in for the old frames
// is dropped; each later sound is placed again on the new ones.
void SoundOutput::TieToNewStream()
{
    mixer_->WithdrawAll();
    if (!timeline_.Anchored())
        return;
    Wake();
    const std::int64_t ticksPerSecond = clock_source::TicksPerSecond();
    const std::int64_t now = clock_source::Now();
    timeline_.AnchorFrame = FrameNow() + (timeline_.AnchorTicks - now) * mixer_->Format().Rate / ticksPerSecond;
}

void SoundOutput::SetWorking(bool working)
{
    working_ = working;
    sound_status::Report(working);
}

void SoundOutput::SetRunActive(bool active)
{
    runActive_ = active;
    if (active) {
        Wake();
        if (!working_)
            retry_->start();
    } else {
        retry_->stop();
    }
}

void SoundOutput::Rouse()
{
    if (suspended_ && working_)
        Resume();
}

std::string SoundOutput::StreamTrace() const
{
#if KV_HAVE_PULSE
    if (pulse_ && pulse_->Underruns() > 0)
        return streamTrace_ + "; the server ran out of frames " + std::to_string(pulse_->Underruns()) +
               " times since it opened";
#endif
    return streamTrace_;
}

bool SoundOutput::OpenPulseStream()
{
#if KV_HAVE_PULSE
    pulse_.reset();
    suspended_ = false;
    // Where a new stream stands is learnt from its own pulls.
    clock_->Forget();
    if (!SoundServerAnswers()) {
        qWarning("No sound server answers: the test runs without sound.");
        return false;
    }
    PulseStream::Hooks hooks;
    hooks.ShouldRest = [this] {
        const bool rest = !RunActive() && !mixer_->AnyBusy();
        if (rest)
            suspended_ = true;
        return rest;
    };
    hooks.Failed = [this] { StreamFailed(); };
    hooks.Resumed = [this] { suspended_ = false; };
    hooks.Connect = LibPulseConnector();
    auto stream = std::make_unique<PulseStream>(*mixer_, *clock_, IdleSeconds, PlacingLeadSeconds, std::move(hooks));
    if (stream->Failed()) {
        qWarning("The sound output cannot be opened (%s): the test runs without sound.", stream->ErrorText().c_str());
        return false;
    }
    streamTrace_ = "Sound output: " + std::to_string(std::lround(stream->Queue() * 1000)) + " ms queue, writer at " +
                   stream->PriorityText();
    pulse_ = std::move(stream);
    awaitingNote_ = true;
    return true;
#else
    return false;
#endif
}

// A suspended stream is resumed, and the first pull after it (or after the
// stream opened) awaited once, so what is placed next finds the output's
// place known again.
void SoundOutput::Wake()
{
    if (!working_ || (!streamSide_ && !pulse_))
        return;
    if (suspended_ && !Resume())
        return;
    if (awaitingNote_) {
        clock_->WaitForNote(WakeSeconds);
        awaitingNote_ = false;
    }
}

// Suspended with nothing to play, on purpose: where the output stands is
// learnt afresh from the pulls.
bool SoundOutput::Resume()
{
    if (!streamSide_ && !pulse_)
        return false;
    clock_->Forget();
#if KV_HAVE_PULSE
    if (pulse_) {
        awaitingNote_ = true;
        suspended_ = false;
        pulse_->Resume();
        return true;
    }
#endif
    bool resumed = false;
    QMetaObject::invokeMethod(
        streamSide_.get(),
        [this, &resumed] {
            if (stream_ && stream_->Suspended()) {
                stream_->Resume();
                resumed = true;
            }
        },
        Qt::BlockingQueuedConnection);
    awaitingNote_ = resumed;
    return resumed;
}

SoundClipPtr SoundOutput::Clip(const QString& path)
{
    return bank_->Clip(path);
}

void SoundOutput::Anchor(std::int64_t ticks)
{
    Wake();
    lastAsked_ = ticks;
    tiedApart_.reset();
    const std::int64_t ticksPerSecond = clock_source::TicksPerSecond();
    timeline_ =
        SoundTimeline{ticks, FrameNow() + (ticks - clock_source::Now()) * mixer_->Format().Rate / ticksPerSecond,
                      ticksPerSecond, mixer_->Format().Rate};
}

void SoundOutput::Continue(std::int64_t ticks)
{
    Wake();
    if (!timeline_.Anchored()) {
        Anchor(ticks);
        return;
    }
    const std::int64_t ticksPerSecond = clock_source::TicksPerSecond();
    const std::int64_t fresh = FrameNow() + (ticks - clock_source::Now()) * mixer_->Format().Rate / ticksPerSecond;
    const std::int64_t tolerance = mixer_->Format().Rate / 50; // 20 ms
    if (std::abs(fresh - timeline_.FrameAt(ticks)) > tolerance)
        Anchor(ticks);
}

std::int64_t SoundOutput::FrameAt(std::int64_t ticks)
{
    if (!timeline_.Anchored())
        Anchor(clock_source::Now());
    Wake();
    FollowStreamClock();
    lastAsked_ = std::max(lastAsked_, ticks);
    return timeline_.FrameAt(ticks);
}

// A moment on the timeline is to be heard when the counter reads it, as the
// screen shows it then. The output's frames are heard on the device's clock:
// where that runs fast or slow against the counter, the frame of a moment
// now drifts from the frame a sound placed now takes. Past the tolerance the
// timeline is tied to the output again from the latest moment already asked
// for, so a sound placed for an earlier moment keeps its frame.
void SoundOutput::FollowStreamClock()
{
    const std::int64_t now = clock_source::Now();
    const std::int64_t heard = clock_->FrameAt(now);
    if (heard < 0)
        return;
    // Where the output stood against the timeline when it was last tied:
    // the stream clock alone, which keeps the top of its readings and so
    // moves only with the device, not with each block written.
    const std::int64_t apart = timeline_.FrameAt(now) - heard;
    if (!tiedApart_) {
        tiedApart_ = apart;
        return;
    }
    const std::int64_t ticksPerSecond = clock_source::TicksPerSecond();
    if (timeline_.RetiedFrom != std::numeric_limits<std::int64_t>::min() &&
        now - timeline_.RetiedFrom < std::llround(RetieEverySeconds * double(ticksPerSecond)))
        return;
    const std::int64_t drift = apart - *tiedApart_;
    if (double(std::abs(drift)) <= DriftToleranceSeconds * mixer_->Format().Rate)
        return;
    timeline_.Retie(std::max(lastAsked_, now) + 1, timeline_.AnchorFrame - drift);
}

std::int64_t SoundOutput::FrameNow()
{
    Wake();
    const auto lead = std::int64_t(PlacingLeadSeconds * mixer_->Format().Rate);
    const std::int64_t now = clock_->FrameAt(clock_source::Now());
    return std::max(now, mixer_->Position()) + lead;
}

void SoundOutput::PlayTone(std::int64_t ticks)
{
    // On its moment's frame, so the tone placed ahead and again by the
    // handler sounds once; at once when that frame has passed.
    mixer_->PlayAt(toneChannel_, tone_, timeline_.Anchored() ? FrameAt(ticks) : FrameNow());
}
