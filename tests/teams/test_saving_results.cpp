// What happens to recorded results in the main window: the save question
// before Start and Edit Players, results whose players left the file, and a
// diagnostic log that cannot be written while teams are loaded, edited,
// listed, run and saved.

#include "teams_fixture.h"

#include "teams/recording_journal.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace teamstest;

namespace {

const QString SaveQuestion = "Confirmation: You have recorded new Beeptest Scores, do you wish to Save ?";

int PlayerLines(const QByteArray& file)
{
    int count = 0;
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith("Player "))
            ++count;
    }
    return count;
}

} // namespace

class TestSavingResults : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    // Start and Edit Players ask before the recorded results go: Yes saves
    // them and goes on, No drops them and goes on, Cancel goes nowhere.
    void questionBeforeResultsAreCleared_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("saved");
        for (const char* action : {"Start", "Edit Players"}) {
            QTest::addRow("%s, Yes", action) << action << int(msgbox::Answer::Yes) << true << true;
            QTest::addRow("%s, No", action) << action << int(msgbox::Answer::No) << true << false;
            QTest::addRow("%s, Cancel", action) << action << int(msgbox::Answer::Cancel) << false << false;
        }
    }
    void questionBeforeResultsAreCleared()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        f->StartGymTestClick();
        RecordOn(*f, 2, 3, 5, 25, 24.1f);
        msgbox::ScriptAnswers({msgbox::Answer::No}); // Ann, still running, is not recorded
        f->StartGymTestClick();                      // Stop
        msgbox::ClearHistory();
        QVERIFY(!f->Run.Running);
        QVERIFY(QFile::exists(folder.File(JournalFileName)));

        bool editorOpened = false;
        msgbox::ScriptAnswers({msgbox::Answer(answer)});
        if (action == "Start") {
            f->StartGymTestClick();
        } else {
            WhenModalOpens([&] {
                editorOpened = f->PlayersForm->isVisible();
                f->PlayersForm->CancelBtn->click();
            });
            f->EditStaffFile1Click();
            QCoreApplication::processEvents();
        }
        QCOMPARE(BoxTexts(), QStringList({SaveQuestion}));
        QCOMPARE(folder.Read("SquadPlayers.txt")
                     .contains("Bob, 8, 60,  " + Today().toLatin1() + ", 3:5 500 24.10 Standard_Beeptest_Script\r\n"),
                 saved);
        QCOMPARE(action == "Start" ? f->Run.Running : editorOpened, goesOn);
        QCOMPARE(f->Roster.ScoresUnsaved, !goesOn);
        // The journal closes once the results are saved or dropped.
        QCOMPARE(QFile::exists(folder.File(JournalFileName)), !goesOn || action == "Start");
        if (!goesOn)
            QCOMPARE(f->PlayerButtons[1]->text(), QString("Bob 3:5"));
        if (f->Run.Running)
            f->StartGymTestClick();
    }

    // Players removed from the file behind the program's back: each result
    // that found no line is named, the results stay unsaved, and the close
    // still asks.
    void resultsOfPlayersNoLongerInTheFile()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}));
        auto f = Start();
        RecordOn(*f, 1, 4, 2, 30, 27.0f);
        RecordOn(*f, 2, 5, 1, 34, 29.0f);
        RecordOn(*f, 3, 6, 0, 40, 31.0f);
        f->Run.Running = false;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Bob, 8, 60"}));

        f->SaveClick();
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Bob, 8, 60,  " + Today() + ", 5:1 680 29.00"}));
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QVERIFY(msgbox::History()[0].Text.endsWith("\rAnn 4:2\rCy 6:0"));
        QVERIFY(f->Roster.ScoresUnsaved);

        // Bob's result is saved once; the others are asked about at closing.
        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        QVERIFY(!f->FormCloseQuery());
        QCOMPARE(BoxTexts().first(), SaveQuestion);
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Bob, 8, 60,  " + Today() + ", 5:1 680 29.00"}));
        msgbox::ScriptAnswers({msgbox::Answer::No});
        QVERIFY(f->FormCloseQuery());
        QVERIFY(!QFile::exists(folder.File(JournalFileName)));
    }

    // The results go to the file the roster was read from, whatever entry
    // the team list shows when they are saved; a team change whose question
    // is cancelled keeps their team selected.
    void resultsGoToTheRostersOwnFile()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52"}));
        folder.Write("OthersPlayers.txt", PlayersFile("Others", {"Ann, 1, 70"}));
        auto f = Start();
        const int squad = f->TeamCombo->findText("Squad");
        const int others = f->TeamCombo->findText("Others");
        f->TeamCombo->setCurrentIndex(squad);
        f->TeamComboChange();
        RecordOn(*f, 1, 4, 2, 30, 27.0f);
        f->Run.Running = false;

        f->TeamCombo->setCurrentIndex(others);
        msgbox::ScriptAnswers({msgbox::Answer::Cancel});
        f->TeamComboChange();
        QCOMPARE(f->TeamCombo->currentIndex(), squad);
        QVERIFY(f->Roster.ScoresUnsaved);

        f->TeamCombo->setCurrentIndex(others); // an entry chosen, not yet loaded
        f->SaveClick();
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  " + Today() + ", 4:2 600 27.00"}));
        QCOMPARE(folder.Read("OthersPlayers.txt"), PlayersFile("Others", {"Ann, 1, 70"}));
        QVERIFY(!f->Roster.ScoresUnsaved);
    }

    // A journal that cannot be written costs no click its result and stops
    // no save; it is reported once.
    void journalFailureCostsNoClick()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        f->Journal.SetPath(folder.File("no such folder/") + JournalFileName);
        f->StartGymTestClick();
        RecordOn(*f, 1, 2, 1, 9, 20.0f);
        RecordOn(*f, 2, 3, 1, 17, 23.0f);
        QCOMPARE(ShownPlayers(*f), QStringList({"Ann 2:1", "Bob 3:1"}));
        f->StartGymTestClick();
        f->SaveClick();
        QVERIFY(!f->Roster.ScoresUnsaved);
        QVERIFY(folder.Read("SquadPlayers.txt").contains("Bob, 8, 60,  " + Today().toLatin1() + ", 3:1 340 23.00"));
        QCoreApplication::processEvents();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QVERIFY(msgbox::History()[0].Text.startsWith("The results could not be written to the recording journal"));
    }

    // A log that cannot be written (a full disk) is reported once and cuts
    // short none of the work that wrote to it.
    void traceFailureInterruptsNothing_data()
    {
        QTest::addColumn<QString>("work");
        for (const char* work : {"load", "editor", "team list", "team change", "run", "save"})
            QTest::newRow(work) << work;
    }
    void traceFailureInterruptsNothing()
    {
        QFETCH(QString, work);
        if (!QFile::exists("/dev/full"))
            QSKIP("needs /dev/full to make the log's writes fail");
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", Players(11)));
        folder.Write("OthersPlayers.txt", PlayersFile("Others", {"Zed, 1, 70"}));
        auto f = Start();
        f->TeamCombo->setCurrentIndex(1); // Squad
        f->TeamComboChange();
        QCOMPARE(ShownPlayers(*f).size(), 11);
        LogOpen(f->Log, "/dev/full");

        if (work == "load") {
            f->Read_PlayersFile();
            QCOMPARE(ShownPlayers(*f).size(), 11);
        } else if (work == "editor") {
            int rows = 0;
            WhenModalOpens([&] {
                for (QLineEdit* edit : f->PlayersForm->PlayersEdit)
                    rows += edit->text().isEmpty() ? 0 : 1;
                f->PlayersForm->OKBtn->click();
            });
            f->EditStaffFile1Click();
            QCOMPARE(rows, 11);
            QCOMPARE(PlayerLines(folder.Read("SquadPlayers.txt")), 11);
            QVERIFY(!folder.Read("SquadPlayers.txt").contains('*'));
            QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Others", "Squad", "Add New Team"}));
        } else if (work == "team list") {
            f->InitialiseTeamCombo();
            QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Others", "Squad", "Add New Team"}));
        } else if (work == "team change") {
            f->TeamCombo->setCurrentIndex(0);
            f->TeamComboChange();
            QCOMPARE(ShownPlayers(*f), QStringList({"Zed"}));
            QCOMPARE(f->Roster.Slots[0].Name, std::string("Zed"));
        } else if (work == "run") {
            f->StartGymTestClick();
            QVERIFY(f->Run.Running);
            f->BeepTimerTimer();
            QCOMPARE(f->Run.TotalLaps, 1.0f);
            f->PlayerButtons[4]->click();
            QCOMPARE(f->PlayerButtons[4]->text(), QString("Player 05 1:1"));
            f->StartGymTestClick(); // Stop: the players still running are not recorded (No)
            QVERIFY(msgbox::History().back().Text.contains("were still running"));
            msgbox::History().pop_back();
        } else if (work == "save") {
            RecordOn(*f, 3, 2, 1, 9, 20.0f);
            RecordOn(*f, 7, 2, 2, 10, 20.5f);
            f->SaveClick();
            const QByteArray file = folder.Read("SquadPlayers.txt");
            QVERIFY(file.contains("Player 03, 3, 70,  " + Today().toLatin1() + ", 2:1 180 20.00\r\n"));
            QVERIFY(file.contains("Player 07, 7, 70,  " + Today().toLatin1() + ", 2:2 200 20.50\r\n"));
            QVERIFY(!f->Roster.ScoresUnsaved);
        }
        QVERIFY(!LogIsOpen(f->Log));
        QCoreApplication::processEvents();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].IconKind, msgbox::Icon::Error);
        QVERIFY(msgbox::History()[0].Text.startsWith("Disk full"));
    }
};

QTEST_MAIN(TestSavingResults)
#include "test_saving_results.moc"
