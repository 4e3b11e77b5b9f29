// Putting a result right and recording by keyboard: the player button's menu
// (taking part or not, set, correct or clear the result of the run just
// ended), the correction window, Ctrl+Z, and the shirt-number field.

#include "shell/main_window.h"

#include "platform/ansi_text.h"
#include "teams/players_file.h"
#include "teams/result_dialog.h"
#include "teams/shirt_number_field.h"
#include "teams/shirt_numbers.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <algorithm>

void TForm1::CreateRecordingControls(QWidget* client)
{
    auto* label = new QLabel("Shirt No.", client);
    label->setObjectName("ShirtNumberLabel");
    label->setGeometry(624, 14, 180, 16);
    ShirtNumberEdit = new ShirtNumberField(client);
    ShirtNumberEdit->setObjectName("ShirtNumberEdit");
    ShirtNumberEdit->setGeometry(624, 32, 180, 21);
    connect(ShirtNumberEdit, &QLineEdit::returnPressed, this,
            [this] { Guarded(this, [this] { ShirtNumberEditReturn(); }); });
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setObjectName("UndoShortcut");
    connect(undo, &QShortcut::activated, this, [this] { Guarded(this, [this] { UndoLastRecording(); }); });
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
        return ansi::FromAnsi(slot.Name) + "'s result is saved";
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
    const std::string typed = ansi::ToAnsi(ShirtNumberEdit->Typed().trimmed());
    if (typed.empty())
        return;
    const ShirtNumberMatch match = FindShirtNumber(Roster, typed);
    if (match.What != ShirtNumberMatch::Kind::Found) {
        ShirtNumberEdit->ShowMessage(ansi::FromAnsi(ShirtNumberProblem(Roster, typed, match)));
        return;
    }
    const int k = match.Slots.front();
    const RosterSlot& slot = Roster.Slots[std::size_t(k - 1)];
    TBitBtnWithColor* button = PlayerButtons[std::size_t(k - 1)];
    const QString who = ansi::FromAnsi(typed + ": " + slot.Name);
    if (Run.Running) {
        if (button->FontColor() != WindowTextColor()) {
            ShirtNumberEdit->ShowMessage(who + " is not taking part");
            return;
        }
        BeepTestPlayerBitBtnClick(button);
        ShirtNumberEdit->ShowMessage(ansi::FromAnsi(typed + ": " + slot.Caption), false);
        return;
    }
    const QString refusal = CorrectionRefusal(k);
    if (!refusal.isEmpty()) {
        ShirtNumberEdit->ShowMessage(who + ": " + refusal);
        return;
    }
    ShirtNumberEdit->clear();
    CorrectResult(k);
    ShirtNumberEdit->ShowMessage(ansi::FromAnsi(typed + ": " + Roster.Slots[std::size_t(k - 1)].Caption), false);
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
