#pragma once
// A recording fake of the program's sound: installed in place of the sound
// players for as long as it lives, it records what every channel opened,
// played, handed ahead and withdrew, and every fallback tone.

#include "platform/errors.h"
#include "sound/sound_output.h"
#include "sound/sound_player.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

// What a recording player saw, in order, over all channels.
struct SoundEvent {
    enum Kind { Opened, Played, Tone, HandedAhead, Withdrawn };
    Kind What = Opened;
    QString Channel;        // the player's object name ("MediaPlayer1"); empty for Tone
    QString Path;           // the file opened, played or handed ahead; empty for Tone
    std::int64_t Ticks = 0; // the moment a sound was handed ahead for
};

// Installs recording players, a recording sound loader and a recording
// fallback tone for as long as it lives, over an output whose stream opens
// without a device (the timeline is kept there as in the program). Opening (or loading) a file whose
// name (without folder) is in FailOpen throws IoError; Play() returns
// PlayStarts. A sound handed ahead and then taken by the handler counts as
// played.
class SoundRecorder {
public:
    SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    std::vector<SoundEvent> Events;
    std::map<QString, float> Volumes; // the volume last set on a channel
    QStringList FailOpen;
    bool PlayStarts = true;

    // File names (without folder) played on a channel, in order.
    QStringList Played(const QString& channel) const
    {
        QStringList names;
        for (const SoundEvent& event : Events) {
            if (event.What == SoundEvent::Played && event.Channel == channel)
                names << QFileInfo(event.Path).fileName();
        }
        return names;
    }
    // Events of one kind on a channel.
    std::vector<SoundEvent> Of(SoundEvent::Kind kind, const QString& channel) const
    {
        std::vector<SoundEvent> found;
        for (const SoundEvent& event : Events) {
            if (event.What == kind && event.Channel == channel)
                found.push_back(event);
        }
        return found;
    }
    int ToneCount() const
    {
        int count = 0;
        for (const SoundEvent& event : Events)
            count += event.What == SoundEvent::Tone;
        return count;
    }
    void Clear() { Events.clear(); }

    bool Fails(const QString& path) const { return FailOpen.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive); }

private:
    SoundOutput::StreamFake stream_{[] { return true; }};
    SoundFake fake_;
};

// One channel of the recorder.
class RecordingPlayer final : public SoundPlayer {
public:
    RecordingPlayer(QObject* parent, SoundRecorder* recorder) : SoundPlayer(parent), recorder_(recorder) {}

    void Open(const QString& path) override
    {
        recorder_->Events.push_back({SoundEvent::Opened, objectName(), path});
        opened_.clear();
        handed_.clear();
        placed_.clear();
        if (recorder_->Fails(path))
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

    // The same sound handed in again for the same moment is the one already
    // there: nothing new is recorded, as the output places nothing new.
    bool HandAhead(const QString& path, std::int64_t ticks) override
    {
        if (recorder_->Fails(path) || !recorder_->PlayStarts)
            return false;
        handed_ = path;
        repeat_ = path.compare(placed_, Qt::CaseInsensitive) == 0 && ticks == placedTicks_;
        if (!repeat_)
            recorder_->Events.push_back({SoundEvent::HandedAhead, objectName(), path, ticks});
        placed_ = path;
        placedTicks_ = ticks;
        return true;
    }

    bool TakeHandedAhead(std::int64_t ticks) override
    {
        if (handed_.isEmpty() || placedTicks_ != ticks)
            return false;
        if (!repeat_)
            recorder_->Events.push_back({SoundEvent::Played, objectName(), handed_});
        handed_.clear();
        return true;
    }

    void Withdraw() override
    {
        placed_.clear();
        if (handed_.isEmpty())
            return;
        recorder_->Events.push_back({SoundEvent::Withdrawn, objectName(), handed_});
        handed_.clear();
    }

    void SetVolume(float volume) override { recorder_->Volumes[objectName()] = volume; }

private:
    SoundRecorder* recorder_;
    QString opened_;
    QString handed_;
    QString placed_; // the sound last handed in, and its moment
    std::int64_t placedTicks_ = -1;
    bool repeat_ = false;
};

inline SoundRecorder::SoundRecorder()
{
    fake_.CreatePlayer = [this](QObject* parent) -> SoundPlayer* { return new RecordingPlayer(parent, this); };
    fake_.LoadSounds = [this](const QString& folder, const QStringList& names) {
        QStringList errors;
        for (const QString& name : names) {
            if (FailOpen.contains(name, Qt::CaseInsensitive))
                errors << QString::fromStdString(IoError("Sound file not found", (folder + name).toStdString()).what());
        }
        return errors;
    };
    fake_.FallbackTone = [this] { Events.push_back({SoundEvent::Tone, {}, {}}); };
}
