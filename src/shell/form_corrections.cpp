// Putting a result right and recording by keyboard: the player button's menu
// (taking part or not, set, correct or clear the result of the run just
// ended), the correction window, Ctrl+Z, and the shirt-number field.

#include "shell/main_window.h"

#include "platform/utf8_text.h"
#include "teams/players_file.h"
#include "teams/result_dialog.h"
#include "teams/shirt_number_field.h"
#include "teams/shirt_numbers.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

void TForm1::CreateRecordingControls(QWidget* client)
{
    auto* label = new QLabel("Shirt No.", client);
    label->setObjectName("ShirtNumberLabel");
    ShirtNumberEdit = new ShirtNumberField(client);
    ShirtNumberEdit->setObjectName("ShirtNumberEdit");
    // The field's messages, whole, on a line of their own under the lists.
    // It stands over the sound notice while it shows a message, on white.
    auto* message = new QLabel(client);
    message->setObjectName("ShirtNumberMessage");
    message->setAutoFillBackground(true);
    ShirtNumberEdit->SetMessageLine(message);
    PlaceRecordingControls();
    // Tab runs along the top row, to the field, then over the player buttons.
    setTabOrder(ScriptFileCombo, ShirtNumberEdit);
    setTabOrder(ShirtNumberEdit, PlayerButtons[0]);
    connect(ShirtNumberEdit, &QLineEdit::returnPressed, this,
            [this] { Guarded(this, [this] { ShirtNumberEditReturn(); }); });
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setObjectName("UndoShortcut");
    connect(undo, &QShortcut::activated, this, [this] { Guarded(this, [this] { UndoLastRecording(); }); });
}

void TForm1::PlaceRecordingControls()
{
    // The closed list shows every name whole, as far as the logo leaves room
    // for a field that holds a two-digit number and its hint.
    const int fieldLeast = 130;
    const int gap = 15;
    const int right = Image2->x() - 7;
    int widest = 0;
    for (int i = 0; i < ScriptFileCombo->count(); ++i)
        widest = std::max(widest, ScriptFileCombo->fontMetrics().horizontalAdvance(ScriptFileCombo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(ScriptFileCombo);
    const int needed = ScriptFileCombo->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, 16), ScriptFileCombo)
                           .width();
    const int listLeft = ScriptFileCombo->x();
    const int listWidth = std::clamp(needed + 4, 169, std::max(169, right - fieldLeast - gap - listLeft));
    ScriptFileCombo->resize(listWidth, ScriptFileCombo->height());
    const int fieldLeft = listLeft + listWidth + gap;
    const int fieldWidth = std::clamp(right - fieldLeft, fieldLeast, 180);
    findChild<QLabel*>("ShirtNumberLabel")->setGeometry(fieldLeft, 14, fieldWidth, 16);
    ShirtNumberEdit->setGeometry(fieldLeft, 32, fieldWidth, 21);
    // From the dustbin on: over the sound notice whole when it shows.
    const int messageLeft = DeleteTeamButton->x();
    ShirtNumberEdit->MessageLine()->setGeometry(messageLeft, 57, fieldLeft + fieldWidth - messageLeft, 42);
}

int TForm1::SlotOfButton(const TBitBtnWithColor* button) const
{
    const auto found = std::find(PlayerButtons.begin(), PlayerButtons.end(), button);
    return found == PlayerButtons.end() ? 0 : int(found - PlayerButtons.begin()) + 1;
}

// Why the result of slot k cannot be set now; empty when it can.
QString TForm1::CorrectionRefusal(int k) const
{
    const RosterSlot& slot = Roster.Slots[std::size_t(k - 1)];
    if (Run.Running)
        return "During the run a click records, Ctrl+Z undoes";
    if (!Course.Planned() || !Course.HasEnded())
        return "No run to correct yet";
    if (slot.Saved && HasRecordedResult(slot))
        return utf8::Text(slot.Name) + "'s result is saved";
    return {};
}

QMenu* TForm1::PlayerMenu(TBitBtnWithColor* button)
{
    const int k = SlotOfButton(button);
    auto* menu = new QMenu(this);
    menu->setObjectName("PlayerMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (k == 0)
        return menu;
    const RosterSlot& slot = Roster.Slots[std::size_t(k - 1)];
    if (!Run.Running) {
        const bool recorded = HasRecordedResult(slot);
        const bool allowed = CorrectionRefusal(k).isEmpty();
        QAction* set = menu->addAction(recorded ? "Correct result..." : "Set result...");
        set->setObjectName("SetResult");
        set->setEnabled(allowed);
        connect(set, &QAction::triggered, this, [this, k] { Guarded(this, [this, k] { CorrectResult(k); }); });
        QAction* clear = menu->addAction("Clear result");
        clear->setObjectName("ClearResult");
        clear->setEnabled(allowed && recorded);
        connect(clear, &QAction::triggered, this, [this, k] { Guarded(this, [this, k] { ClearResultOn(k); }); });
        menu->addSeparator();
    }
    const bool takingPart = button->FontColor() == WindowTextColor();
    QAction* duty = menu->addAction(takingPart ? "Not taking part" : "Taking part");
    duty->setObjectName("TakingPart");
    connect(duty, &QAction::triggered, this,
            [this, button] { Guarded(this, [this, button] { DutyMouseDown(button); }); });
    return menu;
}

void TForm1::CorrectResult(int k)
{
    const QString refusal = CorrectionRefusal(k);
    if (!refusal.isEmpty()) {
        ShirtNumberEdit->ShowMessage(refusal);
        return;
    }
    const RosterSlot& slot = Roster.Slots[std::size_t(k - 1)];
    TResultDialog dialog(this, Course, slot.Name, ResultOf(slot));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.Chosen() == TResultDialog::Choice::Cleared)
        ClearResultOn(k);
    else if (dialog.Chosen() == TResultDialog::Choice::Set)
        RecordResultOn(k, dialog.Result());
}

// Enter in the shirt-number field: during a run the player is recorded as
// by a click on his button; outside a run his result opens for correction.
void TForm1::ShirtNumberEditReturn()
{
    const QString typedText = ShirtNumberEdit->Typed().trimmed();
    const std::string typed = utf8::Bytes(typedText);
    const NumberEntry entry =
        EnterShirtNumber(Roster, typed, Run.Running, ShirtNumberEdit->AskedAbout(ShirtNumberEdit->Typed()));
    switch (entry.What) {
    case NumberEntry::Kind::Nothing:
        return;
    case NumberEntry::Kind::Refused:
        ShirtNumberEdit->ShowMessage(utf8::Text(entry.Message));
        return;
    case NumberEntry::Kind::AskAgain:
        ShirtNumberEdit->Ask(utf8::Text(entry.Message));
        return;
    case NumberEntry::Kind::Record:
        BeepTestPlayerBitBtnClick(PlayerButtons[std::size_t(entry.Slot - 1)]);
        ShirtNumberEdit->clear();
        ShirtNumberEdit->ShowMessage(utf8::Text(typed + ": " + Roster.Slots[std::size_t(entry.Slot - 1)].Caption),
                                     false);
        return;
    case NumberEntry::Kind::Correct:
        break;
    }
    const int k = entry.Slot;
    const QString refusal = CorrectionRefusal(k);
    if (!refusal.isEmpty()) {
        ShirtNumberEdit->ShowMessage(utf8::Text(typed + ": ") + refusal);
        return;
    }
    ShirtNumberEdit->clear();
    CorrectResult(k);
    ShirtNumberEdit->ShowMessage(utf8::Text(typed + ": " + Roster.Slots[std::size_t(k - 1)].Caption), false);
}

// A digit typed while the focus is elsewhere (a player button after a
// click) goes to the shirt-number field.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (ShirtNumberEdit && ShirtNumberEdit->isEnabled() && text.size() == 1 && text.at(0).isDigit() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ShirtNumberEdit->setFocus(Qt::ShortcutFocusReason);
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
        QCoreApplication::sendEvent(ShirtNumberEdit, &copy);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
