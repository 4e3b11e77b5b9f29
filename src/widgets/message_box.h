#pragma once
// The titled message boxes of the program and the standard dialogs its
// windows ask through (print, save to a file, a popup menu). Tests install a
// BoxFake: it answers in place of the coach, so no test ever blocks on a box
// or dialog, and keeps what would have been shown.

#include "platform/scoped_fake.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QPoint;
class QPrinter;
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
// (timers run, buttons work) and goes away when the coach closes it. Under a
// BoxFake it is recorded like Show and shown all the same.
QWidget* ShowNonModal(QWidget* parent, const QString& title, const QString& text, Icon icon);

// Shorthands for the program's three box kinds.
void Error(QWidget* parent, const QString& text);                  // "Error", OK
void Warning(QWidget* parent, const QString& text);                // "Warning", OK
Answer Confirm(QWidget* parent, const QString& text, int buttons); // "Confirmation"

// The print dialog for printer; true when the coach confirms it.
bool ConfirmPrint(QWidget* parent, QPrinter& printer);
// The save-file dialog; the chosen path, empty when cancelled.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
// A popup menu of entries at globalAt; the index of the chosen entry, -1
// when none is chosen.
int ChooseFromMenu(QWidget* parent, const QPoint& globalAt, const QStringList& entries);

// What a box said.
struct Shown {
    QString Title;
    QString Text;
    Icon IconKind = Icon::None;
    int Buttons = 0;
};

// Answers for the coach while it lives: no box and no dialog is shown. Each
// Show takes the next of Answers; with none left it answers Ok when offered,
// else Cancel, else No. Every box is kept in History. A dialog answers what
// its function returns; without one it is cancelled.
struct BoxFake : ScopedFake<BoxFake> {
    std::deque<Answer> Answers;
    std::vector<Shown> History;
    std::function<bool(QPrinter& printer)> Print;
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> SaveFile;
    std::function<int(const QStringList& entries)> Menu;
};

// The answers and history of the BoxFake installed now (one must be).
void ScriptAnswers(std::deque<Answer> answers);
std::vector<Shown>& History();
void ClearHistory();

} // namespace msgbox
