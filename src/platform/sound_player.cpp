/*
 * Creates sound channels and the fallback tone, sending them either to the real mixer through
 * SoundOutput or, while a SoundRecorder lives, to recording fakes that log events instead of
 * making sound. Three function-local statics hold the replaceable factory, the tone hook and the
 * active recorder. CreateSoundPlayer, FallbackTone, LoadSounds and AnchorSoundTimeline read them
 * on every call, so a recorder made before the players decides which kind each channel gets. A
 * mixer channel gives a clip to the mixer at a frame from SoundOutput, either now or at a counter
 * reading, and remembers a handed-in path so a later matching request counts as already played.
 */
#include "platform/sound_player.h"

#include "platform/errors.h"
#include "platform/sound_output.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// A function-local static is built on first use, so it is ready whatever the order of static
// initialisation; while it is empty, CreateSoundPlayer makes mixer players.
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

// Only a living SoundRecorder sets this; while it is non-null, LoadSounds and AnchorSoundTimeline
// never reach SoundOutput.
SoundRecorder*& ActiveRecorder()
{
    static SoundRecorder* recorder = nullptr;
    return recorder;
}

// A channel of the mixer. Every sound comes from the output's bank, read once:
// nothing here touches the disk after a sound's first use.
class MixerSoundPlayer final : public SoundPlayer {
public:
    // Each player adds its own mixer channel once and keeps its index for every later call.
    explicit MixerSoundPlayer(QObject* parent)
        : SoundPlayer(parent), output_(SoundOutput::Instance()), channel_(output_.Mixer().AddChannel())
    {
    }

    // What the channel plays is cut off where the new sound starts; a sound
    // that cannot be opened cuts it off at once.
    void Open(const QString& path) override
    {
        // Drops what was handed in ahead before opening, so a sound queued for a later moment
        // cannot play after the channel has switched sounds.
        output_.Mixer().Withdraw(channel_);
        handed_.clear();
        // Reset before Clip, so a failed open leaves nothing behind and Play then returns false.
        opened_.reset();
        try {
            opened_ = output_.Clip(path);
        } catch (const IoError&) {
            // The channel is stopped outright only on failure, and the IoError still reaches the
            // caller.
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
            // A clip that cannot be read returns false without touching handed_, so an earlier
            // hand-in stays recorded.
            output_.Mixer().PlayAt(channel_, clip, output_.FrameAt(ticks));
        } catch (const IoError&) {
            return false;
        }
        // Only the latest hand-in is remembered, and TakeHandedAhead matches against this path.
        handed_ = path;
        return true;
    }

    bool TakeHandedAhead(const QString& path) override
    {
        // The compare ignores case, like the bank's lookup; an empty record never matches, so each
        // hand-in is taken at most once.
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

// Test double that logs each call into the recorder's Events under the player's object name, and
// refuses bare file names listed in FailOpen.
class RecordingPlayer final : public SoundPlayer {
public:
    RecordingPlayer(QObject* parent, SoundRecorder* recorder) : SoundPlayer(parent), recorder_(recorder) {}

    void Open(const QString& path) override
    {
        recorder_->Events.push_back({SoundEvent::Opened, objectName(), path});
        opened_.clear();
        handed_.clear();
        if (recorder_->FailOpen.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive))
            throw IoError("Sound file not found", path.toStdString());
        opened_ = path;
    }

    bool Play() override
    {
        if (opened_.isEmpty())
            return false;
        recorder_->Events.push_back({SoundEvent::Played, objectName(), opened_});
        // The play is logged even when PlayStarts is false, so a test sees both the attempt and
        // the refusal.
        return recorder_->PlayStarts;
    }

    bool HandAhead(const QString& path, std::int64_t ticks) override
    {
        // Unlike Open, a refused name here logs nothing and throws nothing; it only returns false,
        // as does a recorder set to refuse playback.
        if (recorder_->FailOpen.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive) || !recorder_->PlayStarts)
            return false;
        recorder_->Events.push_back({SoundEvent::HandedAhead, objectName(), path, ticks});
        handed_ = path;
        return true;
    }

    bool TakeHandedAhead(const QString& path) override
    {
        if (handed_.isEmpty() || handed_.compare(path, Qt::CaseInsensitive) != 0)
            return false;
        recorder_->Events.push_back({SoundEvent::Played, objectName(), handed_});
        handed_.clear();
        return true;
    }

    void Withdraw() override
    {
        // Logs a withdrawal only when something was handed in, so repeated withdrawals add at most
        // one event.
        if (handed_.isEmpty())
            return;
        recorder_->Events.push_back({SoundEvent::Withdrawn, objectName(), handed_});
        handed_.clear();
    }

private:
    SoundRecorder* recorder_;
    QString opened_;
    QString handed_;
};

}  // namespace

// An installed factory wins; setting an empty function brings back the mixer player.
SoundPlayer* CreateSoundPlayer(QObject* parent)
{
    if (Factory())
        return Factory()(parent);
    return new MixerSoundPlayer(parent);
}

void SetSoundPlayerFactory(std::function<SoundPlayer*(QObject*)> factory) { Factory() = std::move(factory); }

QStringList LoadSounds(const QString& folder, const QStringList& names)
{
    QStringList errors;
    for (const QString& name : names) {
        if (SoundRecorder* recorder = ActiveRecorder()) {
            // Under a recorder, no file is read and names are matched as given; an IoError is
            // built only for its message, with folder plus name as the path.
            if (recorder->FailOpen.contains(name, Qt::CaseInsensitive))
                errors << QString::fromStdString(IoError("Sound file not found", (folder + name).toStdString()).what());
            continue;
        }
        try {
            // Reading each clip into the output's bank now means later Open and HandAhead calls
            // find it already kept; each failure adds one message and the loop goes on.
            SoundOutput::Instance().Clip(folder + name);
        } catch (const IoError& e) {
            errors << QString::fromStdString(e.what());
        }
    }
    return errors;
}

void AnchorSoundTimeline(std::int64_t ticks)
{
    if (!ActiveRecorder())
        SoundOutput::Instance().Anchor(ticks);
}

void FallbackTone()
{
    if (ToneHook()) {
        ToneHook()();
        return;
    }
    SoundOutput& output = SoundOutput::Instance();
    // Without an output device, the platform beep stands in for the tone.
    if (output.Available())
        output.PlayTone();
    else
        QApplication::beep();
}

void SetFallbackToneHook(std::function<void()> hook) { ToneHook() = std::move(hook); }

SoundRecorder::SoundRecorder()
{
    // Only one recorder is tracked: a second one replaces the first as active and points both
    // hooks at itself.
    ActiveRecorder() = this;
    SetSoundPlayerFactory([this](QObject* parent) -> SoundPlayer* { return new RecordingPlayer(parent, this); });
    SetFallbackToneHook([this] { Events.push_back({SoundEvent::Tone, {}, {}}); });
}

SoundRecorder::~SoundRecorder()
{
    // Clears the active pointer only when it is still this recorder, but always empties both
    // hooks, which brings back the mixer player and the real tone.
    if (ActiveRecorder() == this)
        ActiveRecorder() = nullptr;
    SetSoundPlayerFactory({});
    SetFallbackToneHook({});
}

// Channels are compared exactly, and bare file names are returned, so a path opened with a folder
// reads back as just its name.
QStringList SoundRecorder::Played(const QString& channel) const
{
    QStringList names;
    for (const SoundEvent& event : Events) {
        if (event.What == SoundEvent::Played && event.Channel == channel)
            names << QFileInfo(event.Path).fileName();
    }
    return names;
}

std::vector<SoundEvent> SoundRecorder::Of(SoundEvent::Kind kind, const QString& channel) const
{
    std::vector<SoundEvent> found;
    for (const SoundEvent& event : Events) {
        if (event.What == kind && event.Channel == channel)
            found.push_back(event);
    }
    return found;
}

int SoundRecorder::ToneCount() const
{
    int count = 0;
    for (const SoundEvent& event : Events)
        count += event.What == SoundEvent::Tone;
    return count;
}
