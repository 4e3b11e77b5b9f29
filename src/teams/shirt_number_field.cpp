#include "teams/shirt_number_field.h"

#include <QKeyEvent>

ShirtNumberField::ShirtNumberField(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText("Shirt No. + Enter");
    setToolTip("Type a player's shirt number and press Enter: during a run it records the player as a click on his "
               "button; after the run it opens the correction of his result. Escape clears the field.");
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (showsMessage_)
            Plain();
    });
}

void ShirtNumberField::ShowMessage(const QString& message, bool problem)
{
    showsMessage_ = true;
    QPalette p = palette();
    p.setColor(QPalette::Text, problem ? QColor(0xC0, 0, 0) : QColor(0, 0x60, 0));
    setPalette(p);
    setText(message);
    // All selected, with the cursor at the start so that a long message
    // shows its beginning.
    setSelection(int(message.size()), -int(message.size()));
}

void ShirtNumberField::Plain()
{
    showsMessage_ = false;
    setPalette(QPalette());
}

void ShirtNumberField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        clear();
        Plain();
        event->accept();
        return;
    }
    // A key that edits replaces a message whole, even with the selection lost.
    if (showsMessage_ && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        clear();
        Plain();
    }
    QLineEdit::keyPressEvent(event);
}
