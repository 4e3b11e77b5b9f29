#pragma once
// A sound channel: opening a file cuts off what it played; Play() starts
// playback without waiting. Tests install a recording fake.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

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
