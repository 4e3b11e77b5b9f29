/*
 * Keeps a copy of the last picture, clipped to the box's size, and paints it over black after
 * letting OnPaint run; FillShown draws straight into that copy.
 */
#include "widgets/paint_box.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TPaintBox::CopyFrom(const QImage& picture)
{
    shown_ = picture.copy(0, 0, std::min(picture.width(), width()), std::min(picture.height(), height()));
    ++copies_;
    // A copy made by the paint handler is drawn by the paint in progress.
    if (!painting_)
        update();
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    painting_ = true;
    if (OnPaint)
        OnPaint();
    painting_ = false;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!shown_.isNull())
        painter.drawImage(0, 0, shown_);
}

void TPaintBox::FillShown(const QRect& area, const QColor& color)
{
    // A copy smaller or larger than the box is first redrawn onto a black image of exactly the
    // box's size, so the fill can reach every part of the box.
    if (shown_.size() != size()) {
        QImage resized(size(), QImage::Format_RGB32);
        resized.fill(Qt::black);
        if (!shown_.isNull()) {
            QPainter p(&resized);
            p.drawImage(0, 0, shown_);
        }
        shown_ = resized;
    }
    QPainter painter(&shown_);
    painter.fillRect(area, color);
    update();
}
