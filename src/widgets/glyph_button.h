#pragma once
// A push button whose face and font colours can be set, with a glyph drawn
// right of the caption, a small badge (a player's shirt number) at its left
// and a hint text that is shown as a tool tip only when ShowHint is on.
// Focused, it shows a focus mark; Space or Enter presses it, and the Menu
// key or Shift+F10 asks for its menu (MenuRequested).

#include <QColor>
#include <QPixmap>
#include <QPushButton>

class TBitBtnWithColor : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtnWithColor(QWidget* parent = nullptr);

    void SetFaceColor(const QColor& color);
    QColor FaceColor() const { return face_; }

    void SetFontColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }

    // Loads the glyph from a bitmap file; throws IoError when it cannot be read.
    void LoadGlyph(const QString& path);
    void SetGlyph(const QPixmap& glyph);
    void ClearGlyph();
    const QPixmap& Glyph() const { return glyph_; }
    // The glyph's size on the screen (a double-size picture counts at half).
    QSize GlyphSize() const { return glyph_.deviceIndependentSize().toSize(); }
    bool HasGlyph() const { return !glyph_.isNull(); }

    // The badge at the left of the caption; empty: none.
    void SetBadge(const QString& badge);
    QString Badge() const { return badge_; }
    // The room the caption has beside the badge and glyph.
    int CaptionRoom() const;

    void SetHint(const QString& hint);
    QString Hint() const { return hint_; }
    void SetShowHint(bool show);
    bool ShowHint() const { return showHint_; }

    // With this on, the tool tip is the whole caption, and a caption that
    // starts with the hint and does not fit is shortened in the hint's part:
    // what follows the hint (a recorded result) stays whole.
    void SetCaptionToolTip(bool on);
    // The caption as the button draws it in a width of room pixels.
    QString ShownCaption(int room) const;

    QSize sizeHint() const override;

signals:
    // Any mouse button pressed on the button, with the position inside it.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // The Menu key or Shift+F10 while the button has the focus.
    void MenuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void UpdateToolTip();
    QFont BadgeFont() const;
    int BadgeWidth() const;

    QColor face_ = Qt::white;
    QColor fontColor_;
    QPixmap glyph_;
    QString hint_;
    QString badge_;
    bool showHint_ = false;
    bool captionToolTip_ = false;
};

// The window-text colour that marks a player taking part.
QColor WindowTextColor();
