// Placeholder until the run room lands.
#include "platform/clip_player.h"
// Holds the file name behind impl_; SetFileName stores it and FileName returns it.
struct ClipPlayer::Impl {
    QString file;
};
// The constructor allocates impl_ and the destructor deletes it.
ClipPlayer::ClipPlayer(QWidget* parent) : QWidget(parent), impl_(new Impl) {}
ClipPlayer::~ClipPlayer() { delete impl_; }
void ClipPlayer::SetFileName(const QString& path) { impl_->file = path; }
QString ClipPlayer::FileName() const { return impl_->file; }
// The stop frame and active flag are discarded; Active and FrameCount report false and 0 whatever
// was set.
void ClipPlayer::SetStopFrame(int) {}
void ClipPlayer::SetActive(bool) {}
bool ClipPlayer::Active() const { return false; }
int ClipPlayer::FrameCount() const { return 0; }
void ClipPlayer::paintEvent(QPaintEvent*) {}
