/*
 * Shows the gym board in its own top-level window. While shown, it pulls a GymInput from its
 * source on a timer, turns it into a frame with GymBoard and repaints only the rectangles of parts
 * that changed. The layout depends on the window size and the tile count, and it is rebuilt when
 * either changes, which forces one full repaint.
 */
#include "gym/gym_display_window.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

GymDisplayWindow::GymDisplayWindow(Source source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source))
{
    setObjectName("GymDisplay");
    setWindowTitle("Gym Display - Korvalindesset");
    // The window paints every pixel itself, on black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMinimumSize(320, 240);
    refresh_ = new QTimer(this);
    refresh_->setObjectName("GymRefreshTimer");
    refresh_->setTimerType(Qt::PreciseTimer);
    // 1000 / 60 truncates to 16 ms, so the timer fires about 62 times a second.
    refresh_->setInterval(1000 / FramesPerSecond);
    connect(refresh_, &QTimer::timeout, this, [this] { Refresh(); });
    // The layout starts with no tiles; a refresh lays out again once the frame brings players.
    layout_ = LayOutGym(size(), 0);
}

void GymDisplayWindow::Refresh()
{
    // An empty source gives a default input, which is not running and so shows "Get ready".
    const GymInput input = source_ ? source_() : GymInput{};
    const GymFrame next = board_.Update(input);
    // A changed tile count needs a new grid, so the layout is rebuilt and the whole picture is
    // drawn again.
    if (next.Players.size() != layout_.Tiles.size()) {
        layout_ = LayOutGym(size(), int(next.Players.size()));
        painted_ = false;
    }
    const std::vector<GymPart> parts = ChangedParts(layout_, painted_ ? &frame_ : nullptr, next);
    // frame_ takes the new frame before any update is requested, so the paint event draws this
    // frame.
    frame_ = next;
    if (!painted_) {
        update();
        return;
    }
    for (const GymPart part : parts)
        update(PartRect(layout_, part));
}

void GymDisplayWindow::ToggleFullScreen()
{
    // Kept here: without a window manager the window system may report the
    // window as normal again while it still fills the screen.
    if (fullScreen_) {
        fullScreen_ = false;
        showNormal();
        if (normalGeometry_.isValid())
            setGeometry(normalGeometry_);
        return;
    }
    // The screen the window stands on. Without a window manager to carry out
    // the full-screen state, the window takes that screen's place itself.
    fullScreen_ = true;
    // Saved for the way back from full screen.
    normalGeometry_ = geometry();
    const QRect screenPlace = screen() ? screen()->geometry() : QRect();
    showFullScreen();
    if (screenPlace.isValid())
        setGeometry(screenPlace);
}

void GymDisplayWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& dirty : event->region())
        PaintGym(painter, layout_, frame_, dirty);
    // Later refreshes repaint only the parts that changed.
    painted_ = true;
}

void GymDisplayWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout_ = LayOutGym(size(), int(frame_.Players.size()));
    painted_ = false;
    update();
}

void GymDisplayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F11) {
        ToggleFullScreen();
        return;
    }
    // Escape acts only in full screen; otherwise the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && fullScreen_) {
        ToggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GymDisplayWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshed at once so the first paint shows the run; the timer polls from then on until
    // hideEvent stops it.
    Refresh();
    refresh_->start();
}

void GymDisplayWindow::hideEvent(QHideEvent* event)
{
    refresh_->stop();
    QWidget::hideEvent(event);
}
