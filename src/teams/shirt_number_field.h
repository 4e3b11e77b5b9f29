#pragma once
// The field in which the coach types a player's shirt number and Enter, and
// the line under it that says what came of it ("7: Ann 9:4" in green, "12: no
// player has this number" in red), always whole. After a message the number
// stays selected, so the next key typed replaces it; Escape clears the field.
// Ctrl+Z is not the field's own text undo: it goes on to the window, which
// takes back the last recording.

#include <QLineEdit>

class QLabel;

class ShirtNumberField : public QLineEdit {
public:
    explicit ShirtNumberField(QWidget* parent = nullptr);

    // The line under the field that shows its messages.
    void SetMessageLine(QLabel* line);
    QLabel* MessageLine() const { return messageLine_; }

    // Shows a message on the message line (red for a problem, green for a
    // recording) and selects what is typed, so that typing replaces it.
    void ShowMessage(const QString& message, bool problem = true);
    // Shows a question about the number typed: Enter with the same number
    // answers it (AskedAbout), any edit withdraws it.
    void Ask(const QString& message);
    bool AskedAbout(const QString& typed) const { return !asked_.isEmpty() && asked_ == typed; }
    // The field empty, without message or question (a run starts).
    void Reset();
    QString Message() const;
    // What the coach typed.
    QString Typed() const { return text(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* messageLine_ = nullptr;
    QString asked_;
};
