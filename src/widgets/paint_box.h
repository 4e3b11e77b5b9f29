#pragma once
// A box that shows the last picture copied to it: the track area of the main
// window and the chart of the statistics window. Its owner may hook its paint.

#include <QImage>
#include <QWidget>
#include <functional>

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Copies a picture to the screen at (0, 0); the box clips it.
    void CopyFrom(const QImage& picture);
    // Fills part of what the screen shows, directly.
    void FillShown(const QRect& area, const QColor& color);
    // What the screen shows now (the last copy).
    const QImage& Shown() const { return shown_; }
    int CopyCount() const { return copies_; }

    // Called at every paint before the box draws what it shows.
    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
    int copies_ = 0;
    bool painting_ = false;
};
