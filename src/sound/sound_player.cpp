#include "sound/sound_player.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "sound/sound_output.h"

#include <QApplication>
#include <QFileInfo>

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

std::function<QStringList(const QString&, const QStringList&)>& Loader()
{
    static std::function<QStringList(const QString&, const QStringList&)> loader;
    return loader;
}

// A channel of the mixer. Every sound comes from the output's bank, read once:
// nothing here touches the disk after a sound's first use.
class MixerSoundPlayer final : public SoundPlayer {
public:
    explicit MixerSoundPlayer(QObject* parent)
        : SoundPlayer(parent), output_(SoundOutput::Instance()), channel_(output_.Mixer().AddChannel())
    {
    }

    // What the channel plays is cut off where the new sound starts; a sound
    // that cannot be opened cuts it off at once.
    void Open(const QString& path) override
    {
        output_.Mixer().Withdraw(channel_);
        handed_.clear();
        opened_.reset();
        try {
            opened_ = output_.Clip(path);
        } catch (const IoError&) {
            output_.Mixer().Stop(channel_);
            throw;
        }
    }

    bool Play() override
    {
        if (!opened_ || !output_.Available())
            return false;
        output_.Mixer().PlayAt(channel_, opened_, output_.FrameNow());
        return true;
    }

    bool HandAhead(const QString& path, std::int64_t ticks) override
    {
        if (!output_.Available())
            return false;
        try {
            const SoundClipPtr clip = output_.Clip(path);
            // Placed for the frame of its moment, also when that is past: the
            // mixer starts it at once then, and knows it again if it comes
            // back for the same moment.
            output_.Mixer().PlayAt(channel_, clip, output_.FrameAt(ticks));
        } catch (const IoError&) {
            return false;
        }
        handed_ = path;
        return true;
    }

    bool TakeHandedAhead(const QString& path) override
    {
        if (handed_.isEmpty() || handed_.compare(path, Qt::CaseInsensitive) != 0)
            return false;
        handed_.clear();
        return true;
    }

    void Withdraw() override
    {
        output_.Mixer().Withdraw(channel_);
        handed_.clear();
    }

private:
    SoundOutput& output_;
    int channel_;
    SoundClipPtr opened_;
    QString handed_;
};

}  // namespace

SoundPlayer* CreateSoundPlayer(QObject* parent)
{
    if (Factory())
        return Factory()(parent);
    return new MixerSoundPlayer(parent);
}

void SetSoundPlayerFactory(std::function<SoundPlayer*(QObject*)> factory) { Factory() = std::move(factory); }

QStringList LoadSounds(const QString& folder, const QStringList& names)
{
    if (Loader())
        return Loader()(folder, names);
    QStringList errors;
    for (const QString& name : names) {
        try {
            SoundOutput::Instance().Clip(folder + name);
        } catch (const IoError& e) {
            errors << QString::fromStdString(e.what());
        }
    }
    return errors;
}

bool SoundPlayersReplaced() { return bool(Factory()); }

// Players made by a factory do not play through the output.
void AnchorSoundTimeline(std::int64_t ticks)
{
    if (!Factory())
        SoundOutput::Instance().Anchor(ticks);
}

void ContinueSoundTimeline(std::int64_t ticks)
{
    if (!Factory())
        SoundOutput::Instance().Continue(ticks);
}

std::int64_t SoundLatencyTicks()
{
    if (Factory() || !SoundOutput::Instance().Available())
        return 0;
    return SoundOutput::Instance().LatencyTicks();
}

void SetSoundRunActive(bool active)
{
    if (!Factory())
        SoundOutput::Instance().SetRunActive(active);
}

void WithdrawHandedSounds()
{
    if (Factory())
        return;
    SoundOutput::Instance().Mixer().WithdrawAll();
}

void FallbackTone() { FallbackTone(clock_source::Now()); }

void FallbackTone(std::int64_t ticks)
{
    if (ToneHook()) {
        ToneHook()();
        return;
    }
    SoundOutput& output = SoundOutput::Instance();
    if (output.Available())
        output.PlayTone(ticks);
    else
        QApplication::beep();
}

void SetFallbackToneHook(std::function<void()> hook) { ToneHook() = std::move(hook); }

void SetSoundLoader(std::function<QStringList(const QString&, const QStringList&)> loader)
{
    Loader() = std::move(loader);
}
