// Placeholder until the run room lands.
#include "platform/sound_player.h"
namespace {
class NullPlayer : public SoundPlayer {
public:
    using SoundPlayer::SoundPlayer;
    void Open(const QString&) override {}
    bool Play() override { return true; }
};
}  // namespace
SoundPlayer* CreateSoundPlayer(QObject* parent) { return new NullPlayer(parent); }
void SetSoundPlayerFactory(std::function<SoundPlayer*(QObject*)>) {}
void FallbackTone() {}
