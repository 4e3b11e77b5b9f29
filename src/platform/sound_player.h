#pragma once
// A sound channel: opening a file cuts off what it played; Play() starts
// playback without waiting. Tests install a recording fake.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SoundPlayer() override = default;
    // Opens a sound file, cutting off what was playing. Throws IoError when
    // the file cannot be opened.
    virtual void Open(const QString& path) = 0;
    // Starts what was opened; false when playback could not start.
    virtual bool Play() = 0;
};

// Creates the player of one channel (parented to parent).
SoundPlayer* CreateSoundPlayer(QObject* parent);
// Replaces how players are created (tests); an empty function restores it.
void SetSoundPlayerFactory(std::function<SoundPlayer*(QObject*)> factory);

// The fallback signal when a sound cannot start: a 1000 Hz tone of 200 ms.
void FallbackTone();
// Replaces the fallback tone (tests); an empty function restores it.
void SetFallbackToneHook(std::function<void()> hook);

// ---- recording fake for tests ------------------------------------------------

// What a recording player saw, in order, over all channels.
struct SoundEvent {
    enum Kind { Opened, Played, Tone };
    Kind What = Opened;
    QString Channel;  // the player's object name ("MediaPlayer1"); empty for Tone
    QString Path;     // the file opened or played; empty for Tone
};

// Installs recording players and a recording fallback tone for as long as it
// lives. Opening a file whose name (without folder) is in FailOpen throws
// IoError; Play() returns PlayStarts.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    std::vector<SoundEvent> Events;
    QStringList FailOpen;
    bool PlayStarts = true;

    // File names (without folder) played on a channel, in order.
    QStringList Played(const QString& channel) const;
    int ToneCount() const;
    void Clear() { Events.clear(); }
};
