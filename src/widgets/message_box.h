#pragma once
// The titled message boxes of the program. Tests script the answers so no
// test ever blocks on a box, and read back what would have been shown.

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace msgbox {

enum class Icon { None, Information, Warning, Error, Question };

// DefaultNo makes No the default button (Enter answers No).
enum Button : int { Ok = 1, Cancel = 2, Yes = 4, No = 8, DefaultNo = 16 };

enum class Answer { None, Ok, Cancel, Yes, No };

// Shows a modal box and returns the button the coach chose (Cancel when the
// box is closed by Escape or its close button and Cancel is offered).
Answer Show(QWidget* parent, const QString& title, const QString& text, Icon icon, int buttons);

// Shows a box that does not wait: it stays open while the program goes on
// (timers run, buttons work) and goes away when the coach closes it. In test
// mode it is recorded like Show and shown all the same.
QWidget* ShowNonModal(QWidget* parent, const QString& title, const QString& text, Icon icon);

// Shorthands for the program's three box kinds.
void Error(QWidget* parent, const QString& text);                   // "Error", OK
void Warning(QWidget* parent, const QString& text);                 // "Warning", OK
Answer Confirm(QWidget* parent, const QString& text, int buttons);  // "Confirmation"

// What a box said; kept while the test mode is on.
struct Shown {
    QString Title;
    QString Text;
    Icon IconKind = Icon::None;
    int Buttons = 0;
};

// Test mode: no box is shown. Each Show takes the next scripted answer; with
// none left it answers Ok when offered, else Cancel, else No.
void EnableTestMode(bool on = true);
bool TestMode();
void ScriptAnswers(std::deque<Answer> answers);
std::vector<Shown>& History();
void ClearHistory();

}  // namespace msgbox
