#pragma once
// The gym display: a window of its own, for a projector or a television, that
// follows the run. It keeps no clock: about sixty times a second, while it is
// shown, it asks its source for the run as it is now and redraws only the
// parts that changed (the bar every frame, the digits at a beep). F11 makes it
// fill the screen it stands on, and back; Escape leaves full screen.

#include "gym/gym_board.h"
#include "gym/gym_painting.h"

#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

class GymDisplayWindow : public QWidget {
public:
    using Source = std::function<GymInput()>;
    // Frames per second while shown.
    static constexpr int FramesPerSecond = 60;

    explicit GymDisplayWindow(Source source, QWidget* parent = nullptr);

    // Reads the run now and redraws what changed; the refresh timer calls it.
    void Refresh();
    // Full screen on the window's screen, or back.
    void ToggleFullScreen();
    bool FullScreen() const { return fullScreen_; }

    const GymFrame& Frame() const { return frame_; }
    const GymLayout& Layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Source source_;
    GymBoard board_;
    GymFrame frame_;
    bool painted_ = false; // frame_ has been drawn once since the last layout
    GymLayout layout_;
    QRect normalGeometry_; // where the window stood before full screen
    bool fullScreen_ = false;
    QTimer* refresh_ = nullptr;
};
