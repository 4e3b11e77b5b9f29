/*
 * Paints and drives a push button in its own colours: the style draws only the bevel, and
 * paintEvent paints the flat face, badge, caption and glyph over it. A glyph read by LoadGlyph
 * goes through SetGlyph, and its device-independent size feeds sizeHint, CaptionRoom and the paint
 * layout. CaptionRoom and paintEvent share one width calculation, and ShownCaption fits the
 * caption to that width.
 */
#include "widgets/glyph_button.h"

#include "platform/sharp_pictures.h"

#include "platform/errors.h"
#include "platform/file_check.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr qint64 MaxGlyphBytes = 16LL * 1024 * 1024;
} // namespace

QColor WindowTextColor()
{
    return QColor(0, 0, 0);
}

TBitBtnWithColor::TBitBtnWithColor(QWidget* parent) : QPushButton(parent), fontColor_(WindowTextColor())
{
    // Tab focus only: a mouse click alone does not take the focus, so it does not bring up the
    // dotted focus mark.
    setFocusPolicy(Qt::TabFocus);
}

void TBitBtnWithColor::SetFaceColor(const QColor& color)
{
    face_ = color;
    update();
}

void TBitBtnWithColor::SetFontColor(const QColor& color)
{
    fontColor_ = color;
    update();
}

void TBitBtnWithColor::LoadGlyph(const QString& path)
{
    // Read through the file gate, so a pipe or device named like a glyph is
    // refused instead of waited on. On a High-DPI screen the double-size
    // picture beside it is taken, drawn at the glyph's size.
    const QString chosen = sharppictures::PictureForRatio(path, devicePixelRatioF());
    QImage image = QImage::fromData(filecheck::ReadRegularFile(chosen, MaxGlyphBytes));
    if (image.isNull())
        throw IoError("Bitmap image is not valid", QDir::toNativeSeparators(chosen).toStdString());
    // A different path means the double-size picture was chosen; a ratio of 2 halves its
    // device-independent size, so a 32x32 picture gives a GlyphSize of 16x16 and the layout stays
    // as at normal DPI.
    if (chosen != path)
        image.setDevicePixelRatio(2.0);
    SetGlyph(QPixmap::fromImage(image));
}

void TBitBtnWithColor::SetGlyph(const QPixmap& glyph)
{
    glyph_ = glyph;
    updateGeometry();
    update();
}

void TBitBtnWithColor::ClearGlyph()
{
    SetGlyph(QPixmap());
}

void TBitBtnWithColor::SetBadge(const QString& badge)
{
    badge_ = badge;
    update();
}

QFont TBitBtnWithColor::BadgeFont() const
{
    // Bold and one step smaller, in the font's own unit (pixelSize is -1 for a point-sized font):
    // 9 pt becomes 8 pt, 6.5 pt becomes 6 pt, and 8 px stays 8 px.
    QFont small = font();
    small.setBold(true);
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(8, small.pixelSize() - 1));
    else
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.0));
    return small;
}

int TBitBtnWithColor::BadgeWidth() const
{
    // The 6 extra pixels are the 4-pixel inset paintEvent draws the badge at plus a 2-pixel gap,
    // so a badge 14 px wide takes 20 px.
    return badge_.isEmpty() ? 0 : QFontMetrics(BadgeFont()).horizontalAdvance(badge_) + 6;
}

int TBitBtnWithColor::CaptionRoom() const
{
    const QFontMetrics fm(font());
    const int spacing = (!glyph_.isNull() && !text().isEmpty()) ? 4 : 0;
    const int glyphWidth = glyph_.isNull() ? 0 : GlyphSize().width();
    const int area = width() - 6 - BadgeWidth();
    // Mirrors paintEvent. Example: width 100, no badge, a 16-px glyph and an 80-px caption give an
    // area of 94 and a wanted width of 80+2+4+16 = 102, so the caption gets 94 - 4 - 16 = 74.
    return std::max(0, std::min(area, fm.horizontalAdvance(text()) + 2 + spacing + glyphWidth) - spacing - glyphWidth);
}

void TBitBtnWithColor::SetHint(const QString& hint)
{
    hint_ = hint;
    UpdateToolTip();
}

void TBitBtnWithColor::SetShowHint(bool show)
{
    showHint_ = show;
    UpdateToolTip();
}

void TBitBtnWithColor::UpdateToolTip()
{
    setToolTip(showHint_ ? hint_ : QString());
}

void TBitBtnWithColor::SetCaptionToolTip(bool on)
{
    captionToolTip_ = on;
}

QString TBitBtnWithColor::ShownCaption(int room) const
{
    const QFontMetrics fm(font());
    const QString caption = text();
    // Plain right elision unless every condition for the split holds: the option is on, the
    // caption is too wide, and it starts with a non-empty hint and has text after it.
    if (!captionToolTip_ || fm.horizontalAdvance(caption) <= room || hint_.isEmpty() || !caption.startsWith(hint_) ||
        caption.size() == hint_.size())
        return fm.elidedText(caption, Qt::ElideRight, room);
    const QString tail = caption.mid(hint_.size());
    const int tailWidth = fm.horizontalAdvance(tail);
    if (tailWidth >= room)
        return fm.elidedText(tail.trimmed(), Qt::ElideRight, room);
    // The hint is shortened into what the tail leaves: with room 100 and a 30-px tail " 12.4", the
    // hint gets 70 px and the tail follows whole.
    return fm.elidedText(hint_, Qt::ElideRight, room - tailWidth) + tail;
}

bool TBitBtnWithColor::event(QEvent* event)
{
    // Sets the tool tip to the caption just before Qt shows it, so it follows caption changes;
    // with ShowHint on, the hint stays the tool tip.
    if (event->type() == QEvent::ToolTip && captionToolTip_ && !showHint_)
        setToolTip(text());
    return QPushButton::event(event);
}

QSize TBitBtnWithColor::sizeHint() const
{
    const QFontMetrics fm(font());
    // Example: a 60-px caption 15 px high with a 16x16 glyph asks for 60+16+16+4 = 96 by max(25,
    // 22) = 25.
    int w = fm.horizontalAdvance(text()) + 16;
    int h = fm.height() + 10;
    if (!glyph_.isNull()) {
        w += GlyphSize().width() + 4;
        h = std::max(h, GlyphSize().height() + 6);
    }
    return QSize(w, h);
}

void TBitBtnWithColor::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bevel only, in the face colour; caption and glyph are drawn below by
    // hand so the font colour and layout apply.
    option.text.clear();
    option.icon = QIcon();
    option.palette.setColor(QPalette::Button, face_);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The face in its own colour, flat, inside the style's frame.
    painter.fillRect(rect().adjusted(2, 2, -2, -2), isDown() ? face_.darker(110) : face_);

    // The badge at the left, in a small bold face.
    const int badgeWidth = BadgeWidth();
    if (badgeWidth > 0) {
        painter.setFont(BadgeFont());
        painter.setPen(isEnabled() ? fontColor_ : QColor(0x80, 0x80, 0x80));
        painter.drawText(QRect(4, 0, badgeWidth - 4, height()), Qt::AlignVCenter | Qt::AlignLeft, badge_);
        painter.setFont(font());
    }
    // Caption and glyph side by side, centred as a pair, glyph on the right.
    const QRect area = rect().adjusted(3 + badgeWidth, 3, -3, -3);
    const QFontMetrics fm(font());
    const int spacing = (!glyph_.isNull() && !text().isEmpty()) ? 4 : 0;
    const int textWidth = fm.horizontalAdvance(text()) + 2;
    const int glyphWidth = glyph_.isNull() ? 0 : GlyphSize().width();
    const int total = std::min(area.width(), textWidth + spacing + glyphWidth);
    int x = area.left() + (area.width() - total) / 2;
    if (isDown())
        x += 1;
    const int textRoom = std::max(0, total - spacing - glyphWidth);
    QColor color = isEnabled() ? fontColor_ : QColor(0x80, 0x80, 0x80);
    painter.setPen(color);
    const QString shown = ShownCaption(textRoom);
    painter.drawText(QRect(x, area.top() + (isDown() ? 1 : 0), textRoom, area.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (!glyph_.isNull()) {
        const int gx = x + textRoom + spacing;
        const int gy = area.top() + (area.height() - GlyphSize().height()) / 2 + (isDown() ? 1 : 0);
        if (isEnabled())
            painter.drawPixmap(gx, gy, glyph_);
        else
            style()->drawItemPixmap(&painter, QRect(QPoint(gx, gy), GlyphSize()), Qt::AlignCenter,
                                    style()->generatedIconPixmap(QIcon::Disabled, glyph_, &option));
    }
    // The focus mark over the flat face, which covers the style's own: a
    // dotted frame, however the focus came.
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TBitBtnWithColor::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 counts only with Shift alone; the event is consumed and does not reach
    // QPushButton.
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        emit MenuRequested();
        event->accept();
        return;
    }
    // Return and Enter click once per press; auto-repeats, and Space, fall through to QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtnWithColor::mousePressEvent(QMouseEvent* event)
{
    // Emitted for every mouse button, before QPushButton handles the press.
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
    QPushButton::mousePressEvent(event);
}
