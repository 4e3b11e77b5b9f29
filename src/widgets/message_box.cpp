/*
 * Shows the program's boxes and standard dialogs, or, while a BoxFake is installed, answers them
 * from it: each Show is recorded in History and takes the next scripted answer or DefaultAnswer,
 * and each dialog calls the fake's function. Without a fake, Show maps the Button flags onto
 * QMessageBox buttons and maps the result back.
 */
#include "widgets/message_box.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>

namespace msgbox {

namespace {

BoxFake& Fake()
{
    // Only the script and history helpers come through here; qFatal ends the program when no fake
    // is installed.
    BoxFake* fake = BoxFake::Installed();
    if (!fake)
        qFatal("The answers of the boxes are asked for, but no BoxFake is installed.");
    return *fake;
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

Answer DefaultAnswer(int buttons)
{
    // Checked in the order Ok, Cancel, No; Yes is never a default, so Yes|No gives No and Yes
    // alone gives None.
    if (buttons & Ok)
        return Answer::Ok;
    if (buttons & Cancel)
        return Answer::Cancel;
    if (buttons & No)
        return Answer::No;
    return Answer::None;
}

} // namespace

void ScriptAnswers(std::deque<Answer> answers)
{
    Fake().Answers = std::move(answers);
}
std::vector<Shown>& History()
{
    return Fake().History;
}
void ClearHistory()
{
    Fake().History.clear();
}

Answer Show(QWidget* parent, const QString& title, const QString& text, Icon icon, int buttons)
{
    if (BoxFake* fake = BoxFake::Installed()) {
        fake->History.push_back(Shown{title, text, icon, buttons});
        if (!fake->Answers.empty()) {
            // Scripted answers are taken in order whatever buttons the box offers: a scripted Yes
            // answers an Ok-only box too.
            const Answer answer = fake->Answers.front();
            fake->Answers.pop_front();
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
    // No button flag, e.g. buttons 0 or DefaultNo alone, still gives the box an Ok button.
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    // DefaultNo is ignored unless No is offered too.
    if ((buttons & DefaultNo) && (buttons & No))
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Any other result of exec counts as Cancel when Cancel was offered, else None.
        return (buttons & Cancel) ? Answer::Cancel : Answer::None;
    }
}

QWidget* ShowNonModal(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    if (BoxFake* fake = BoxFake::Installed())
        fake->History.push_back(Shown{title, text, icon, Ok});
    auto* box = new QMessageBox(BoxIcon(icon), title, text, QMessageBox::Ok, parent);
    // The box deletes itself when closed, so the returned pointer is valid only while the box is
    // open.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void Error(QWidget* parent, const QString& text)
{
    Show(parent, "Error", text, Icon::Error, Ok);
}

void Warning(QWidget* parent, const QString& text)
{
    Show(parent, "Warning", text, Icon::Warning, Ok);
}

Answer Confirm(QWidget* parent, const QString& text, int buttons)
{
    return Show(parent, "Confirmation", text, Icon::Question, buttons);
}

bool ConfirmPrint(QWidget* parent, QPrinter& printer)
{
    // A fake without a Print function cancels the print.
    if (const BoxFake* fake = BoxFake::Installed())
        return fake->Print && fake->Print(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)
{
    if (const BoxFake* fake = BoxFake::Installed())
        return fake->SaveFile ? fake->SaveFile(caption, suggested, filter) : QString();
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

int ChooseFromMenu(QWidget* parent, const QPoint& globalAt, const QStringList& entries)
{
    if (const BoxFake* fake = BoxFake::Installed())
        return fake->Menu ? fake->Menu(entries) : -1;
    QMenu menu(parent);
    for (const QString& entry : entries)
        menu.addAction(entry);
    QAction* chosen = menu.exec(globalAt);
    // One action was added per entry in order, so the action's index is the entry's index; a
    // dismissed menu gives -1.
    return chosen ? int(menu.actions().indexOf(chosen)) : -1;
}

} // namespace msgbox
