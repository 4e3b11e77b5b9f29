/*
 * A line edit for shirt numbers, paired with a message label that reports what each Enter did.
 * ShowMessage colours and shows the label and selects the typed text. Ask does the same and then
 * remembers the text it asked about. That question is withdrawn by the coach's next edit or the
 * next message. Escape resets field, label and question. The Undo and Redo keys are refused by the
 * field, so they travel on to the window.
 */
#include "teams/shirt_number_field.h"

#include <QKeyEvent>
#include <QLabel>

ShirtNumberField::ShirtNumberField(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText("Shirt No. + Enter");
    setToolTip("Type a player's shirt number and press Enter: during a run it records the player as a click on his "
               "button; after the run it opens the correction of his result. Escape clears the field, Ctrl+Z "
               "undoes the last recording.");
    // textEdited fires only for the coach's own edits, so selectAll or clear called from code keep
    // the question.
    connect(this, &QLineEdit::textEdited, this, [this] { asked_.clear(); });
}

void ShirtNumberField::SetMessageLine(QLabel* line)
{
    messageLine_ = line;
    // The label is dereferenced here, so it must not be null. The other methods allow for no label
    // having been set.
    messageLine_->setWordWrap(true);
    messageLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageLine_->hide();
}

void ShirtNumberField::ShowMessage(const QString& message, bool problem)
{
    asked_.clear();
    if (messageLine_) {
        QPalette colours = messageLine_->palette();
        colours.setColor(QPalette::WindowText, problem ? QColor(192, 0, 0) : QColor(0, 112, 0));
        messageLine_->setPalette(colours);
        messageLine_->setText(message);
        // An empty message hides the line rather than leaving a blank gap.
        messageLine_->setVisible(!message.isEmpty());
        // Raised so that it is drawn above overlapping sibling widgets.
        messageLine_->raise();
    }
    selectAll();
}

void ShirtNumberField::Ask(const QString& message)
{
    ShowMessage(message, true);
    // ShowMessage clears the question, so the typed text is remembered only after it.
    asked_ = text();
}

void ShirtNumberField::Reset()
{
    asked_.clear();
    clear();
    if (messageLine_) {
        messageLine_->clear();
        messageLine_->hide();
    }
}

QString ShirtNumberField::Message() const
{
    return messageLine_ ? messageLine_->text() : QString();
}

bool ShirtNumberField::event(QEvent* event)
{
    // Left unclaimed, Ctrl+Z reaches the window's shortcut instead of the
    // field's text undo.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // The event is returned as handled but not accepted, so the field does not claim the
            // key and the shortcut still fires.
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void ShirtNumberField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Reset();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // A key press that still arrives goes to the parent rather than to QLineEdit's own undo.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
