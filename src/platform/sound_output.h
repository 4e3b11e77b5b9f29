#pragma once
// The program's one sound stream: a QAudioSink at the output device's
// preferred rate, opened once and kept open, pulling every block from the
// mixer (silence when nothing sounds). The stream runs on a thread of its
// own, so a busy user-interface thread never leaves it without sound to
// play. Holds every sound read, once, in the output's format. Without an
// output device the program runs silently.

#include "platform/sound_format.h"
#include "platform/sound_mixer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

class QAudioSink;
class QThread;
class MixerDevice;

class SoundOutput : public QObject {
public:
    // The program's output, opened on first use; lives until the program ends.
    static SoundOutput& Instance();
    ~SoundOutput() override;

    bool Available() const { return available_; }
    SoundMixer& Mixer() { return *mixer_; }

    // The sound at path (its name matched regardless of case), read on its
    // first use and kept. Throws IoError when it was refused.
    SoundClipPtr Clip(const QString& path);

    // A period of beeps starts at counter reading ticks (about now): the
    // sounds handed in for it are placed from here, exactly.
    void Anchor(std::int64_t ticks);
    // The frame of counter reading ticks in the period anchored last.
    std::int64_t FrameAt(std::int64_t ticks);
    // The frame of a sound started now; it comes as late as any sound handed
    // in for this moment.
    std::int64_t FrameNow();

    // Plays the fallback tone (1000 Hz, 200 ms) on a channel of its own.
    void PlayTone();

private:
    SoundOutput();
    void Open();

    std::unique_ptr<SoundMixer> mixer_;
    QThread* thread_ = nullptr;
    // These live on thread_ and are made and released there (see Open).
    std::unique_ptr<QObject> streamSide_;
    std::unique_ptr<MixerDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
    bool available_ = false;
    std::unique_ptr<StreamClock> clock_;
    SoundTimeline timeline_;
    int toneChannel_ = -1;
    SoundClipPtr tone_;
    struct Entry {
        SoundClipPtr Clip;
        std::string ErrorText;  // the refusal; empty when read
        std::string ErrorPath;
    };
    QHash<QString, Entry> bank_;
};
