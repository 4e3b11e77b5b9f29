#pragma once
// A sound channel of the program's one output: opening a file cuts off what
// the channel played; Play() starts at once without waiting. A sound can also
// be handed in ahead of its moment, to start exactly then. Tests install a
// SoundFake (below) in place of the players, and a SoundOutput::StreamFake
// under the output.

#include "platform/scoped_fake.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SoundPlayer() override = default;
    // Opens a sound, cutting off what was playing and what was handed ahead.
    // Throws IoError when the sound was refused when it was read.
    virtual void Open(const QString& path) = 0;
    // Starts what was opened; false when playback could not start.
    virtual bool Play() = 0;

    // Hands in the sound at path to start when the performance counter reads
    // ticks, to the sample (at once when that moment is past). Handing in
    // the same sound for the same moment again changes nothing. False when
    // it cannot be handed in (a refused sound, no output): it is then played
    // in the ordinary way at its time.
    virtual bool HandAhead(const QString& path, std::int64_t ticks) = 0;
    // True, once, when a sound was handed ahead for the frame of counter
    // reading ticks and not withdrawn: it starts (or started) on that frame,
    // and nothing more is to be done for the moment.
    virtual bool TakeHandedAhead(std::int64_t ticks) = 0;
    // Drops what was handed ahead and has not started.
    virtual void Withdraw() = 0;
    // The channel's sounds at this share of their level (0 to 1).
    virtual void SetVolume(float volume) = 0;
};

// Creates the player of one channel (parented to parent).
SoundPlayer* CreateSoundPlayer(QObject* parent);

// Reads the named sounds of folder (which ends in a separator) into memory,
// once for the program's life. Returns one error text per refused sound.
QStringList LoadSounds(const QString& folder, const QStringList& names);

// The counter reads ticks now: sounds handed ahead are placed from here.
void AnchorSoundTimeline(std::int64_t ticks);
// A period of beeps goes on from counter reading ticks on the timeline of
// the last (a rest's end).
void ContinueSoundTimeline(std::int64_t ticks);
// Counter ticks from a sound placed now to its being heard (0 without the
// output): the screen shows what a sound stands for this much later.
std::int64_t SoundLatencyTicks();
// A run is active or not: the output is suspended only while none is and
// nothing sounds.
void SetSoundRunActive(bool active);
// Wakes the output from rest without waiting (a run is about to start).
void RouseSoundOutput();
// For the run's trace: the output's queue and its writer's priority (empty
// where the output says nothing of them).
std::string SoundOutputTrace();
// Nothing handed in ahead, on any channel, is left to start (pause, stop).
void WithdrawHandedSounds();

// The fallback signal when a sound cannot start: a 1000 Hz tone of 200 ms,
// now or at the moment of counter reading ticks.
void FallbackTone();
void FallbackTone(std::int64_t ticks);
// While it lives: the players are made by CreatePlayer, the sounds are read
// by LoadSounds, and the fallback tone is FallbackTone (each where set). The
// timeline, the run's activity and the withdrawals still go to the output.
struct SoundFake : ScopedFake<SoundFake> {
    std::function<SoundPlayer*(QObject* parent)> CreatePlayer;
    std::function<QStringList(const QString& folder, const QStringList& names)> LoadSounds;
    std::function<void()> FallbackTone;
};
