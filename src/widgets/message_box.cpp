#include "widgets/message_box.h"

#include <QMessageBox>

namespace msgbox {

namespace {

struct TestState {
    bool on = false;
    std::deque<Answer> answers;
    std::vector<Shown> history;
};

TestState& State()
{
    static TestState state;
    return state;
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

Answer DefaultAnswer(int buttons)
{
    if (buttons & Ok)
        return Answer::Ok;
    if (buttons & Cancel)
        return Answer::Cancel;
    if (buttons & No)
        return Answer::No;
    return Answer::None;
}

}  // namespace

void EnableTestMode(bool on) { State().on = on; }
bool TestMode() { return State().on; }
void ScriptAnswers(std::deque<Answer> answers) { State().answers = std::move(answers); }
std::vector<Shown>& History() { return State().history; }
void ClearHistory() { State().history.clear(); }

Answer Show(QWidget* parent, const QString& title, const QString& text, Icon icon, int buttons)
{
    if (State().on) {
        State().history.push_back(Shown{title, text, icon, buttons});
        if (!State().answers.empty()) {
            const Answer answer = State().answers.front();
            State().answers.pop_front();
            return answer;
        }
        return DefaultAnswer(buttons);
    }

    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(BoxIcon(icon));
    QMessageBox::StandardButtons standard;
    if (buttons & Yes)
        standard |= QMessageBox::Yes;
    if (buttons & No)
        standard |= QMessageBox::No;
    if (buttons & Ok)
        standard |= QMessageBox::Ok;
    if (buttons & Cancel)
        standard |= QMessageBox::Cancel;
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    if ((buttons & DefaultNo) && (buttons & No))
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return (buttons & Cancel) ? Answer::Cancel : Answer::None;
    }
}

QWidget* ShowNonModal(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    if (State().on)
        State().history.push_back(Shown{title, text, icon, Ok});
    auto* box = new QMessageBox(BoxIcon(icon), title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void Error(QWidget* parent, const QString& text) { Show(parent, "Error", text, Icon::Error, Ok); }

void Warning(QWidget* parent, const QString& text) { Show(parent, "Warning", text, Icon::Warning, Ok); }

Answer Confirm(QWidget* parent, const QString& text, int buttons)
{
    return Show(parent, "Confirmation", text, Icon::Question, buttons);
}

}  // namespace msgbox
