/*
 * Qt Test cases for the main window's menu commands. Each test builds the windows with
 * CreateApplicationWindows in a fresh program folder, then either calls a menu handler directly or
 * sends keys to it. The results are read back from the message box history, the shell opener's
 * recorded requests, the log file "test.txt", the players file and the window's own fields. A
 * handler that opens a modal window blocks in that window's event loop, so any zero-delay timer
 * that must close the window is queued before the call that opens it.
 */
#include "platform/window_places.h"
#include "shell/coach_messages.h"
#include "shell/information_window.h"
#include "shell/main_window.h"
#include "statistics/statistics_window.h"
#include "support/program_folder.h"
#include "teams/shirt_number_field.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Closes the next modal window with its OK button once it is shown. The
// window closed is read from the answer once the call that showed it has
// returned (null when none was shown, or it had no OK button).
std::shared_ptr<QPointer<QWidget>> CloseNextModal()
{
    // The slot is shared because the timer lambda fills it after CloseNextModal has returned.
    // QPointer turns null if the window it points to is deleted.
    auto closed = std::make_shared<QPointer<QWidget>>();
    // A zero-delay single shot runs in the first event loop that turns. When the next call opens a
    // modal window, that loop is the window's own, so the active modal widget can be found here.
    QTimer::singleShot(0, [closed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (auto* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == "OK") {
                *closed = modal;
                button->click();
                return;
            }
        }
    });
    return closed;
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before every test function, so each test starts from the state that
    // QuietPlatform sets up.
    void init() { testsupport::QuietPlatform(); }

    void menuBarEntries()
    {
        // The folder object lives until the end of the test, and every path the test checks is
        // taken from it.
        testsupport::ProgramFolder folder;
        // The unique_ptr owns the main window, so the window is deleted when the test returns.
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        QStringList entries;
        // VoiceVolume1 is a submenu, so its menuAction stands in for it in the list.
        for (QAction* a : {f->EditStaffFile1, f->Statistics1, f->Save, f->Exit1, f->GymDisplay1, f->CountIn1,
                           f->VoiceVolume1->menuAction(), f->Contents1, f->About1}) {
            // The shortcut is appended after a space, so "&Save Results" with Ctrl+S becomes
            // "&Save Results Ctrl+S". The ampersand marks the Alt letter.
            entries << a->text() + (a->shortcut().isEmpty() ? "" : " " + a->shortcut().toString());
            // Every listed entry must be usable straight after creation, without FormActivate
            // being called.
            QVERIFY(a->isEnabled());
        }
        QCOMPARE(entries,
                 (QStringList{"&Edit Players", "Team &Statistics", "&Save Results Ctrl+S", "E&xit", "&Gym Display",
                              "&Count-in Before Start", "Voice &Volume", "&Display Help File (PDF) F1", "&About"}));
    }

    // The whole menu bar without the mouse: Alt and a menu's letter, or F10,
    // open it; F1 opens the help from wherever the focus is.
    void menusByKeyboard()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        QApplication::setActiveWindow(f.get());
        // Alt shortcuts and F10 reach the menu bar only through an active window, so the test
        // waits until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        // Focus is placed in the shirt number field to show that the menus open from a text field,
        // which would otherwise take the letters as typed input.
        f->ShirtNumberEdit->setFocus();
        const QList<QAction*> menus = f->menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        // The letters F, V, O and H are paired with the menu bar's actions in order 0 to 3.
        const std::pair<Qt::Key, int> openers[] = {{Qt::Key_F, 0}, {Qt::Key_V, 1}, {Qt::Key_O, 2}, {Qt::Key_H, 3}};
        for (const auto& [letter, index] : openers) {
            QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
            // QTRY_COMPARE is used because the popup opens asynchronously.
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(menus[index]->menu()));
            // The first Escape closes the popup. The second Escape, sent to whatever widget has
            // focus then, takes the menu bar out of keyboard navigation, so the next Alt letter
            // starts fresh.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        f->ShirtNumberEdit->setFocus();
        // F10 with no modifier opens the first menu.
        QTest::keyClick(f->ShirtNumberEdit, Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(menus[0]->menu()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        f->ShirtNumberEdit->setFocus();
        QTest::keyClick(f->ShirtNumberEdit, Qt::Key_F1);
        // The opener records requests instead of launching a viewer, so exactly one request for
        // the PDF in the program folder proves that F1 was handled once.
        QCOMPARE(testsupport::Opener().Requests.size(), std::size_t(1));
        QCOMPARE(testsupport::Opener().Requests[0], folder.File("BeepTestHelpFile.pdf"));
    }

    void modalWindowsAskForARepaint()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();

        // The closer is queued before About1Click, which blocks until the window is dismissed.
        auto closed = CloseNextModal();
        f->About1Click();
        // The window closed by its OK button must be the information window itself.
        QCOMPARE(closed->data(), static_cast<QWidget*>(f->InformationWindow));
        QVERIFY(f->RepaintRequested);
        // The labels pad their captions with runs of spaces, and the comparison includes the
        // spaces.
        QCOMPARE(f->InformationWindow->ProductName->text(), QString("Product Name     Korvalindesset"));
        QCOMPARE(f->InformationWindow->Version->text(), QString("Version               4.0"));
        QVERIFY(f->InformationWindow->Comments->text().startsWith("VO2 Max table courtesy of Department"));

        // The flag is cleared so that the second check proves Statistics1Click sets it on its own.
        f->RepaintRequested = false;
        closed = CloseNextModal();
        f->Statistics1Click();
        QCOMPARE(closed->data(), static_cast<QWidget*>(f->StatisticsWindow));
        QVERIFY(f->RepaintRequested);
        QVERIFY(!f->StatisticsWindow->isVisible());
    }

    // The statistics window opens again where the coach moved it.
    void theStatisticsWindowComesBackWhereItWasLeft()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        // openThen queues a zero-delay timer and then opens the statistics window modally. The
        // callback runs inside the modal loop, and the window is then closed with close() rather
        // than an OK button.
        const auto openThen = [&f](const std::function<void(QWidget*)>& whileOpen) {
            QTimer::singleShot(0, [whileOpen] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                whileOpen(modal);
                modal->close();
            });
            f->Statistics1Click();
        };
        // Moving the window and closing it must store its place in the program folder, which
        // ReadWindowPlace confirms.
        openThen([](QWidget* window) { window->move(150, 130); });
        QVERIFY(!ReadWindowPlace(folder.Path(), StatisticsWindowPlace).isEmpty());
        // The window is moved back to the origin so that the next opening has to take its position
        // from the stored place.
        f->StatisticsWindow->move(0, 0); // as a new start would place it
        QPoint shown;
        openThen([&shown](QWidget* window) { shown = window->pos(); });
        QCOMPARE(shown, QPoint(150, 130));
    }

    void editPlayersOffersToSaveFirst_data()
    {
        // The columns are the scripted answer to the save question, whether the player editor then
        // opens modally, and whether the unsaved flag survives.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("editorOpens");
        QTest::addColumn<bool>("stillUnsaved");
        QTest::newRow("Cancel keeps the results") << int(msgbox::Answer::Cancel) << false << true;
        QTest::newRow("No drops them") << int(msgbox::Answer::No) << true << false;
        QTest::newRow("Yes saves them") << int(msgbox::Answer::Yes) << true << false;
    }
    void editPlayersOffersToSaveFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, editorOpens);
        QFETCH(bool, stillUnsaved);
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt",
                     "TEAM = Tigers       ;TEAM NAME\r\n\r\n\r\nAnn Smith                , 7 , 52 \r\n");
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        // These lines give slot 0 a recorded result as if a run had just finished, then mark the
        // scores unsaved.
        f->Roster.Slots[0].Caption = "Ann Smith 3:5";
        f->Roster.Slots[0].Score = "3:5";
        f->Roster.Slots[0].Distance = "460";
        f->Roster.Slots[0].Vo2 = "26.70";
        f->Roster.ScoresUnsaved = true;
        // The history is cleared so that the size check below counts only the save question.
        msgbox::ClearHistory();
        // The next message box returns this answer instead of waiting for the user.
        msgbox::ScriptAnswers({msgbox::Answer(answer)});
        auto opened = std::make_shared<bool>(false);
        QTimer::singleShot(0, [opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                *opened = true;
                modal->close();
            }
        });
        f->EditStaffFile1Click();
        // With Cancel no editor opens, so the timer would still be pending. processEvents lets it
        // fire now, with no modal window, which leaves opened false.
        QCoreApplication::processEvents();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Text, QString("You have recorded new Beeptest Scores, do you wish to Save ?"));
        QCOMPARE(*opened, editorOpens);
        QCOMPARE(f->Roster.ScoresUnsaved, stillUnsaved);
        // The score, distance and VO2 appear joined by spaces in the players file only when the
        // answer was Yes.
        QCOMPARE(folder.Read("TigersPlayers.txt").contains("3:5 460 26.70"), answer == int(msgbox::Answer::Yes));
        if (!editorOpens)
            QCOMPARE(QString::fromStdString(f->Roster.Slots[0].Caption), QString("Ann Smith 3:5"));
    }

    void exitCancelledKeepsRunning()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        f->Roster.ScoresUnsaved = true;
        // Cancel at the exit question must keep the window shown, the flag set and the log open.
        msgbox::ScriptAnswers({msgbox::Answer::Cancel});
        f->Exit1Click();
        QVERIFY(f->isVisible());
        QVERIFY(f->Roster.ScoresUnsaved);
        QVERIFY(LogIsOpen(f->Log));
        // The flag is cleared so that close() asks no question and ends the log.
        f->Roster.ScoresUnsaved = false;
        f->close();
        const QByteArray log = folder.Read("test.txt");
        // Exactly one entry for the exit handler shows that close() does not pass through
        // Exit1Click again.
        QCOMPARE(log.count("INTO Exit1Click"), 1);
        QVERIFY(log.endsWith("Closing BeepTest\r\n"));
    }

    void helpDocument()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        // The help document opens even though the window was never shown.
        f->Contents1Click();
        QCOMPARE(testsupport::Opener().Requests.size(), std::size_t(1));
        QCOMPARE(testsupport::Opener().Requests[0], folder.File("BeepTestHelpFile.pdf"));
        QVERIFY(msgbox::History().empty());
    }

    // No viewer, or no document: the coach is told, with the document's place.
    void helpDocumentThatCannotBeShown()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        const QString pdf = folder.File("BeepTestHelpFile.pdf");
        // Without a viewer, opening the document fails. The viewer is made available again
        // straight away so the rest of the test runs with one.
        testsupport::Opener().ViewerAvailable = false;
        f->Contents1Click();
        testsupport::Opener().ViewerAvailable = true;
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Warning"));
        QCOMPARE(msgbox::History()[0].Text, NoPdfViewerText(pdf));
        // The document's path ends the message and is preceded by a carriage return.
        QVERIFY(msgbox::History()[0].Text.endsWith("\r" + pdf));

        msgbox::ClearHistory();
        testsupport::Opener().Requests.clear();
        // With the file gone, no open request may be made, and only the missing-file message is
        // shown.
        folder.Remove("BeepTestHelpFile.pdf");
        f->Contents1Click();
        QVERIFY(testsupport::Opener().Requests.empty());
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Text, HelpFileMissingText(pdf));
        QVERIFY(msgbox::History()[0].Text.contains(pdf));
    }

    void exitClosesInOrder()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        // These lines set up a run that is in progress and paused, with three timers running.
        // Exit1Click has to stop all of it.
        f->Run.Running = true;
        f->Run.Paused = true;
        f->BeepTimer->start();
        f->GfxTimer->start();
        f->RestTimer->start();
        f->Exit1Click();
        QVERIFY(!f->isVisible());
        QVERIFY(!f->Run.Running && !f->Run.Paused);
        // MinuteTimer is checked as well, although this test never started it.
        for (QTimer* t : {f->BeepTimer, f->MinuteTimer, f->GfxTimer, f->RestTimer})
            QVERIFY(!t->isActive());
        const QByteArray log = folder.Read("test.txt");
        // Log entries are preceded by "\n\r\n\r". indexOf returns -1 for a missing entry, so the
        // check that exit is above zero also proves the entry was found, and the later checks fix
        // the order: exit, then FormCloseQuery, then the closing line.
        const qsizetype exit = log.indexOf("\n\r\n\rINTO Exit1Click\r\n");
        const qsizetype query = log.indexOf("\n\r\n\rINTO FormCloseQuery\r\n");
        const qsizetype closing = log.indexOf("\n\r\n\rClosing BeepTest\r\n");
        QVERIFY(exit > 0);
        QVERIFY(query > exit);
        QVERIFY(closing > query);
        QVERIFY(log.endsWith("Closing BeepTest\r\n"));
    }
};

// QTEST_MAIN supplies a main function with a QApplication. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
