#include "sound/sound_player.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "sound/sound_output.h"

#include <QApplication>
#include <QFileInfo>
#include <optional>

namespace {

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
        handedFrame_.reset();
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
            const std::int64_t frame = output_.FrameAt(ticks);
            output_.Mixer().PlayAt(channel_, clip, frame);
            handedFrame_ = frame;
        } catch (const IoError&) {
            return false;
        }
        return true;
    }

    bool TakeHandedAhead(std::int64_t ticks) override
    {
        if (!handedFrame_ || *handedFrame_ != output_.FrameAt(ticks))
            return false;
        handedFrame_.reset();
        return true;
    }

    void Withdraw() override
    {
        output_.Mixer().Withdraw(channel_);
        handedFrame_.reset();
    }

    void SetVolume(float volume) override { output_.Mixer().SetVolume(channel_, volume); }

private:
    SoundOutput& output_;
    int channel_;
    SoundClipPtr opened_;
    std::optional<std::int64_t> handedFrame_; // where the sound handed ahead starts
};

} // namespace

SoundPlayer* CreateSoundPlayer(QObject* parent)
{
    if (const SoundFake* fake = SoundFake::Installed(); fake && fake->CreatePlayer)
        return fake->CreatePlayer(parent);
    return new MixerSoundPlayer(parent);
}

QStringList LoadSounds(const QString& folder, const QStringList& names)
{
    if (const SoundFake* fake = SoundFake::Installed(); fake && fake->LoadSounds)
        return fake->LoadSounds(folder, names);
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

void AnchorSoundTimeline(std::int64_t ticks)
{
    SoundOutput::Instance().Anchor(ticks);
}

void ContinueSoundTimeline(std::int64_t ticks)
{
    SoundOutput::Instance().Continue(ticks);
}

std::int64_t SoundLatencyTicks()
{
    if (!SoundOutput::Instance().Available())
        return 0;
    return SoundOutput::Instance().LatencyTicks();
}

void SetSoundRunActive(bool active)
{
    SoundOutput::Instance().SetRunActive(active);
}

void RouseSoundOutput()
{
    SoundOutput::Instance().Rouse();
}

std::string SoundOutputTrace()
{
    return SoundOutput::Instance().StreamTrace();
}

void WithdrawHandedSounds()
{
    SoundOutput::Instance().Mixer().WithdrawAll();
}

void FallbackTone()
{
    FallbackTone(clock_source::Now());
}

void FallbackTone(std::int64_t ticks)
{
    if (const SoundFake* fake = SoundFake::Installed(); fake && fake->FallbackTone) {
        fake->FallbackTone();
        return;
    }
    SoundOutput& output = SoundOutput::Instance();
    if (output.Available())
        output.PlayTone(ticks);
    else
        QApplication::beep();
}
