#pragma once
// The field in which the coach types a player's shirt number and Enter. It
// shows what is typed, and in its place what came of it ("Ann 9:4",
// "12: no player has this number"); the next key typed replaces that
// message, Escape clears the field.

#include <QLineEdit>

class ShirtNumberField : public QLineEdit {
public:
    explicit ShirtNumberField(QWidget* parent = nullptr);

    // Shows a message in the field (red for a problem), selected so that
    // typing replaces it.
    void ShowMessage(const QString& message, bool problem = true);
    bool ShowsMessage() const { return showsMessage_; }
    // What the coach typed; empty while a message shows.
    QString Typed() const { return showsMessage_ ? QString() : text(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Plain();

    bool showsMessage_ = false;
};
