// Every runner gets a result and a wrong one can be put right: the players
// still running at the natural end of a run, the question after a Stop, the
// correction window, Ctrl+Z and the shirt-number field, each through the
// window's own handlers and each ending in the team file's bytes.

#include "run/run_fixture.h"
#include "teams_fixture.h"

#include "platform/screen_size.h"
#include "teams/recorded_results.h"
#include "teams/recording_journal.h"
#include "teams/result_dialog.h"
#include "teams/shirt_number_field.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>

using runtest::Window;
using teamstest::BoxTexts;
using teamstest::ChooseFromMenu;
using teamstest::MenuEntries;
using teamstest::Today;
using testsupport::PlayersFile;

namespace {

const QString Tag = " Standard_Beeptest_Script";

QByteArray Squad()
{
    return PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70", "Dee, 07, 55"});
}

// The line of a player with results (date today) appended.
QString Line(const QString& player, const QStringList& results = {})
{
    QString line = player;
    for (const QString& result : results)
        line += ",  " + Today() + ", " + result;
    return line;
}

// Runs body on the correction window once it is open, then lets it close.
template <typename Body> void InCorrectionWindow(Body body)
{
    teamstest::WhenModalOpens([body] {
        auto* dialog = qobject_cast<TResultDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        body(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// True when the label shows its text whole: wrapped to its width, the
// lines fit its height, and no word is wider than it.
bool ShownWhole(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

void Type(QWidget* target, const QString& keys)
{
    QTest::keyClicks(target, keys);
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace

class TestRunResults : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    // The run ends after stage 20: the players still running get the whole
    // run, written as stage 20 with all its laps; a player recorded before
    // keeps his result, one not taking part gets none.
    void naturalEndAfterStage20()
    {
        Window w({{"SquadPlayers.txt", Squad()}});
        w->DutyMouseDown(w->PlayerButtons[2]); // Cy does not run
        w->StartStage = 19;
        w.Start();
        w.Beeps(10);
        w->PlayerButtons[0]->click(); // Ann drops out at 19:10
        w.Beeps(19);
        QVERIFY(w->Run.Running);
        QCOMPARE(w->PlayerButtons[1]->text(), QString("Bob"));
        w.Beeps(1); // the 15th lap of stage 20
        QVERIFY(!w->Run.Running);
        QCOMPARE(w->PlayerButtons[0]->text(), QString("Ann 19:10"));
        QCOMPARE(w->PlayerButtons[1]->text(), QString("Bob 20:15"));
        QCOMPARE(w->PlayerButtons[2]->text(), QString("Cy"));
        QCOMPARE(w->PlayerButtons[3]->text(), QString("Dee 20:15"));
        QVERIFY(w->Roster.ScoresUnsaved);
        QVERIFY(msgbox::History().empty());
        w->SaveClick();
        QCOMPARE(w.Folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {Line("Ann, 7, 52", {"19:10 200 80.21" + Tag}),
                                       Line("Bob, 8, 60", {"20:15 600 84.86" + Tag}), "Cy, 9, 70",
                                       Line("Dee, 07, 55", {"20:15 600 84.86" + Tag})}));
    }

    // The end of a programme: the finisher has run every lap of it, written
    // as the last stage run with the laps run in it.
    void naturalEndOfProgramme_data()
    {
        QTest::addColumn<int>("laps");
        QTest::addColumn<QString>("result");
        QTest::newRow("mid-stage") << 4 << "2:4 80 20.88";
        QTest::newRow("stage completed") << 8 << "2:8 160 22.58";
    }
    void naturalEndOfProgramme()
    {
        QFETCH(int, laps);
        QFETCH(QString, result);
        Window w({{"SquadPlayers.txt", Squad()}});
        w.Program({{'S', 2}, {'R', laps}});
        w.Start();
        w.Beeps(laps - 1);
        QVERIFY(w->Run.Running);
        w.Beeps(1);
        QVERIFY(!w->Run.Running);
        QCOMPARE(w->PlayerButtons[0]->text(), "Ann " + result.section(' ', 0, 0));
        w->SaveClick();
        QCOMPARE(w.Folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {Line("Ann, 7, 52", {result + Tag}), Line("Bob, 8, 60", {result + Tag}),
                                       Line("Cy, 9, 70", {result + Tag}), Line("Dee, 07, 55", {result + Tag})}));
    }

    // After a Stop the players still running may take the result of that
    // moment: one question, No by default.
    void stopWithRunnersLeft_data()
    {
        QTest::addColumn<bool>("allRecorded");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QByteArray>("file");
        const QString question = "Confirmation: 2 players were still running:\nBob\nDee\nRecord them with 3:2?";
        const QString ann = Line("Ann, 7, 52", {"2:5 240 21.32" + Tag});
        QTest::newRow("Yes") << false << int(msgbox::Answer::Yes) << QStringList{question}
                             << PlayersFile("Squad", {ann, Line("Bob, 8, 60", {"3:2 340 23.41" + Tag}), "Cy, 9, 70",
                                                      Line("Dee, 07, 55", {"3:2 340 23.41" + Tag})});
        QTest::newRow("No") << false << int(msgbox::Answer::No) << QStringList{question}
                            << PlayersFile("Squad", {ann, "Bob, 8, 60", "Cy, 9, 70", "Dee, 07, 55"});
        QTest::newRow("none left") << true << int(msgbox::Answer::Yes) << QStringList{}
                                   << PlayersFile("Squad", {ann, "Bob, 8, 60", "Cy, 9, 70",
                                                            Line("Dee, 07, 55", {"2:5 240 21.32" + Tag})});
    }
    void stopWithRunnersLeft()
    {
        QFETCH(bool, allRecorded);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, file);
        Window w({{"SquadPlayers.txt", Squad()}});
        w->DutyMouseDown(w->PlayerButtons[2]); // Cy does not run
        w.Start();
        w.Beeps(12);
        w->PlayerButtons[0]->click();
        if (allRecorded) {
            w->PlayerButtons[3]->click();
            w->PlayerButtons[1]->click();
            w->UndoLastRecording(); // Bob's click taken back: he drops out
            w->DutyMouseDown(w->PlayerButtons[1]);
        }
        w.Beeps(5);
        msgbox::ScriptAnswers({msgbox::Answer(answer)});
        w.Start(); // Stop
        QCOMPARE(BoxTexts(), boxes);
        if (!boxes.isEmpty())
            QCOMPARE(msgbox::History()[0].Buttons, msgbox::Yes | msgbox::No | msgbox::DefaultNo);
        w->SaveClick();
        QCOMPARE(w.Folder.Read("SquadPlayers.txt"), file);
    }

    // Between the end of a run and the save a result can be set, corrected
    // or cleared from the button's menu, checked against the run; during
    // the run Ctrl+Z takes the last recordings back one by one.
    void correctionAndUndo()
    {
        Window w({{"SquadPlayers.txt", Squad()}});
        TForm1& f = *w;
        QCOMPARE(MenuEntries(f, f.PlayerButtons[0]),
                 QStringList({"Set result... (disabled)", "Clear result (disabled)", "-", "Not taking part"}));
        w.Start();
        w.Beeps(3);
        f.PlayerButtons[0]->click(); // Ann 1:3
        w.Beeps(1);
        f.PlayerButtons[0]->click(); // Ann 1:4, replacing 1:3
        f.PlayerButtons[1]->click(); // Bob 1:4, by mistake
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keySequence(&f, QKeySequence::Undo);
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob"));
        f.UndoLastRecording();
        QCOMPARE(f.PlayerButtons[0]->text(), QString("Ann 1:3"));
        QCOMPARE(f.ShirtNumberEdit->Message(), QString("Undone: Ann 1:4"));
        w.Beeps(8); // 2:5
        f.PlayerButtons[2]->click();
        msgbox::ScriptAnswers({msgbox::Answer::No});
        w.Start(); // Stop: Bob and Dee left without a result
        QCOMPARE(MenuEntries(f, f.PlayerButtons[1]),
                 QStringList({"Set result...", "Clear result (disabled)", "-", "Not taking part"}));

        // Bob: a stage the run never reached, a lap past the stage's
        // laps, then 2:3, the distance and VO2 max shown as a click would.
        QStringList seen;
        InCorrectionWindow([&seen](TResultDialog& d) {
            QCOMPARE(d.StageEdit->value(), 2);
            QCOMPARE(d.LapEdit->value(), 5);
            d.StageEdit->setValue(5);
            seen << d.CheckLabel->text() + (d.OKBtn->isEnabled() ? "" : " [no OK]");
            d.StageEdit->setValue(1);
            d.LapEdit->setValue(7);
            seen << d.CheckLabel->text() + (d.OKBtn->isEnabled() ? "" : " [no OK]");
            d.StageEdit->setValue(2);
            d.LapEdit->setValue(3);
            seen << d.CheckLabel->text() + (d.OKBtn->isEnabled() ? "" : " [no OK]");
            d.OKBtn->click();
        });
        QVERIFY(ChooseFromMenu(f.PlayerButtons[1], "Set result..."));
        QCOMPARE(seen,
                 QStringList({"This run went from 1:0 to 2:5; it had no stage 5. [no OK]",
                              "In this run stage 1 went from lap 0 to lap 6. [no OK]", "2:3   200 m   VO2 max 20.44"}));
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob 2:3"));
        // Cy's result cleared from the menu, Ann's corrected in the window.
        QVERIFY(ChooseFromMenu(f.PlayerButtons[2], "Clear result"));
        QCOMPARE(f.PlayerButtons[2]->text(), QString("Cy"));
        InCorrectionWindow([](TResultDialog& d) {
            QCOMPARE(d.StageEdit->value(), 1);
            QCOMPARE(d.LapEdit->value(), 3);
            d.LapEdit->setValue(6);
            d.OKBtn->click();
        });
        QVERIFY(ChooseFromMenu(f.PlayerButtons[0], "Correct result..."));
        InCorrectionWindow([](TResultDialog& d) { d.CancelBtn->click(); });
        QVERIFY(ChooseFromMenu(f.PlayerButtons[3], "Set result..."));
        QCOMPARE(f.PlayerButtons[3]->text(), QString("Dee"));

        f.SaveClick();
        QCOMPARE(w.Folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {Line("Ann, 7, 52", {"1:6 120 18.45" + Tag}),
                                       Line("Bob, 8, 60", {"2:3 200 20.44" + Tag}), "Cy, 9, 70", "Dee, 07, 55"}));
        // A saved result is not corrected any more.
        QCOMPARE(MenuEntries(f, f.PlayerButtons[0]),
                 QStringList({"Correct result... (disabled)", "Clear result (disabled)", "-", "Not taking part"}));
    }

    // During a run a shirt number and Enter record the player as a click;
    // an unknown or shared number, or a player not taking part, records
    // nobody and says so under the field, whole; a player with a result is
    // recorded again only at a second Enter; Escape clears the field; after
    // the run a number opens the correction, never for a player not taking
    // part.
    void keyboardNumbers()
    {
        Window w({{"SquadPlayers.txt", Squad()}});
        TForm1& f = *w;
        ShirtNumberField* field = f.ShirtNumberEdit;
        QVERIFY(!field->isHidden());
        f.DutyMouseDown(f.PlayerButtons[2]); // Cy does not run
        w.Start();
        w.Beeps(9); // 2:2
        Type(field, "8");
        QCOMPARE(field->Message(), QString("8: Bob 2:2"));
        QCOMPARE(field->text(), QString());
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob 2:2"));
        Type(field, "12");
        QCOMPARE(field->Message(), QString("12: no player has this number"));
        Type(field, "7");
        QCOMPARE(field->Message(), QString("7: Ann and Dee share this number"));
        Type(field, "9");
        QCOMPARE(field->Message(), QString("9: Cy is not taking part"));
        QCOMPARE(field->text(), QString("9")); // selected: the next key replaces it
        QTest::keyClicks(field, "4");
        QCOMPARE(field->text(), QString("4"));
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->Message(), QString());
        QVERIFY(msgbox::History().empty());
        // A digit typed on a player button goes to the field.
        f.PlayerButtons[0]->setFocus();
        QTest::keyClick(f.PlayerButtons[0], Qt::Key_8);
        QCOMPARE(field->text(), QString("8"));
        QTest::keyClick(field, Qt::Key_Escape);
        w.Beeps(1);
        // Bob has 2:2: the field asks first; another number withdraws the
        // question, Enter on the same number replaces the result.
        Type(field, "08");
        QCOMPARE(field->Message(), QString("08: Bob has 2:2 already. Enter again replaces it"));
        QVERIFY(ShownWhole(field->MessageLine()));
        QCOMPARE(field->MessageLine()->palette().color(QPalette::WindowText), QColor(192, 0, 0));
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob 2:2"));
        QTest::keyClicks(field, "8");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->Message(), QString("8: Bob has 2:2 already. Enter again replaces it"));
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob 2:2"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->Message(), QString("8: Bob 2:3"));
        QCOMPARE(field->MessageLine()->palette().color(QPalette::WindowText), QColor(0, 112, 0));
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob 2:3"));
        // The longest message, for a name as long as a file keeps, reads whole.
        field->Ask("12: Bartholomew Fitzgerald-Sm has 20:15 already. Enter again replaces it");
        QVERIFY(ShownWhole(field->MessageLine()));
        field->Reset();

        msgbox::ScriptAnswers({msgbox::Answer::No});
        w.Start(); // Stop
        // Cy, not taking part, gets no result after the run either.
        bool opened = false;
        InCorrectionWindow([&opened](TResultDialog& d) {
            opened = true;
            d.OKBtn->click();
        });
        Type(field, "9");
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(field->Message(), QString("9: Cy is not taking part"));
        QCOMPARE(f.PlayerButtons[2]->text(), QString("Cy"));
        InCorrectionWindow([](TResultDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Result of Bob"));
            d.LapEdit->setValue(1);
            d.OKBtn->click();
        });
        Type(field, "8");
        QCOMPARE(field->Message(), QString("8: Bob 2:1"));
        f.SaveClick();
        QCOMPARE(w.Folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad",
                             {"Ann, 7, 52", Line("Bob, 8, 60", {"2:1 160 19.56" + Tag}), "Cy, 9, 70", "Dee, 07, 55"}));
        Type(field, "8");
        QCOMPARE(field->Message(), QString("8: Bob's result is saved"));
        // A new run starts with the field and its message line empty.
        w.Start();
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->Message(), QString());
    }

    // Ctrl+Z pressed in the field, where the focus stays after a number,
    // takes the recording back (and journals it), as anywhere in the window.
    void undoFromTheField()
    {
        Window w({{"SquadPlayers.txt", Squad()}});
        TForm1& f = *w;
        ShirtNumberField* field = f.ShirtNumberEdit;
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        w.Start();
        w.Beeps(3);
        field->setFocus();
        Type(field, "8");
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob 1:3"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.PlayerButtons[1]->text(), QString("Bob"));
        QCOMPARE(field->Message(), QString("Undone: Bob 1:3"));
        QVERIFY(w.Folder.Read(JournalFileName).contains("CLEARED"));
        // Typed text is not undone by it either.
        QTest::keyClicks(field, "7");
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QString("7"));
        QCOMPARE(field->Message(), QString("Nothing to undo"));
    }

    // A run without the mouse: Space and Enter on the focused Start button
    // start and stop it, the Menu key and Shift+F10 open a player button's
    // menu, and each of these controls shows a focus mark.
    void aRunByKeyboard()
    {
        Window w({{"SquadPlayers.txt", Squad()}});
        TForm1& f = *w;
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        TBitBtnWithColor* start = f.StartGymTest;
        f.ShirtNumberEdit->setFocus();
        const QImage unfocused = start->grab().toImage();
        start->setFocus(Qt::TabFocusReason);
        QVERIFY(start->hasFocus());
        QVERIFY(start->grab().toImage() != unfocused); // the focus mark
        QTest::keyClick(start, Qt::Key_Space);
        QVERIFY(f.Run.Running);
        w.Beeps(2);
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!f.Run.Running);
        QCOMPARE(f.PlayerButtons[0]->text(), QString("Ann 1:2"));
        msgbox::ScriptAnswers({msgbox::Answer::No}); // the results of that run dropped
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QVERIFY(f.Run.Running);

        TBitBtnWithColor* ann = f.PlayerButtons[0];
        const QImage annUnfocused = ann->grab().toImage();
        ann->setFocus(Qt::TabFocusReason);
        QVERIFY(ann->grab().toImage() != annUnfocused);
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QString("PlayerMenu"));
            QVERIFY(menu->geometry().contains(ann->mapToGlobal(ann->rect().center())));
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        // Enter on a focused player button records him, as Space does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ann->text(), QString("Ann 1:0"));
        // Before the first beep there is no estimate: saved as N/A, not 0.00.
        msgbox::ScriptAnswers({msgbox::Answer::No});
        w.Start(); // Stop
        f.SaveClick();
        QVERIFY2(w.Folder.Read("SquadPlayers.txt").contains(", 1:0 0 N/A" + Tag.toLatin1() + "\r\n"),
                 w.Folder.Read("SquadPlayers.txt").constData());
    }

    // The question after a Stop names the players still running, as many
    // as the screen shows, then how many more.
    void stopQuestionNamesTheRunners()
    {
        PlayerRoster roster;
        for (int k = 1; k <= 12; ++k)
            roster.Slots[std::size_t(k - 1)].Name = "P" + std::to_string(k);
        QCOMPARE(QString::fromStdString(StillRunningQuestion(roster, {3}, "4:2", 10)),
                 QString("1 player was still running:\nP3\nRecord the player with 4:2?"));
        QCOMPARE(QString::fromStdString(StillRunningQuestion(roster, {1, 2, 3, 4}, "4:2", 3)),
                 QString("4 players were still running:\nP1\nP2\nP3\nP4\nRecord them with 4:2?"));
        QCOMPARE(QString::fromStdString(StillRunningQuestion(roster, {1, 2, 3, 4, 5, 6}, "4:2", 3)),
                 QString("6 players were still running:\nP1\nP2\nP3\nand 3 more\nRecord them with 4:2?"));

        // Forty runners on a small screen: the box fits in it.
        QStringList players;
        for (int i = 1; i <= 40; ++i)
            players << QString("Runner Number %1, %1, 70").arg(i);
        environment::ScreenFake screen(QSize(1280, 600));
        Window w({{"SquadPlayers.txt", PlayersFile("Squad", players)}});
        w.Start();
        w.Beeps(2);
        msgbox::ScriptAnswers({msgbox::Answer::No});
        w.Start(); // Stop
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        const QString text = msgbox::History()[0].Text;
        QVERIFY2(text.startsWith("40 players were still running:\nRunner Number 1\n"), qPrintable(text));
        const int lines = int(text.count('\n')) + 1;
        const int tall = lines * QFontMetrics(w->font()).lineSpacing() + 200;
        QVERIFY2(tall <= 600, qPrintable(QString::number(tall)));
        QVERIFY2(text.endsWith(" more\nRecord them with 1:2?"), qPrintable(text));
    }
};

QTEST_MAIN(TestRunResults)
#include "test_run_results.moc"
