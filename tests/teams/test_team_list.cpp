// The team list: which teams it shows, loading the selected team, the save
// question at a change of team, "Add New Team" and deleting a team.

#include "teams_fixture.h"

#include "statistics/statistics_window.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace teamstest;

namespace {

// BoxTexts is compared against this whole text, so any change to the wording of the question
// breaks these tests.
const QString SaveQuestion = "Confirmation: You have recorded new Beeptest Scores, do you wish to Save ?";

// Three teams; the first (Ants) is loaded.
void WriteThreeTeams(const testsupport::ProgramFolder& folder)
{
    // Each player line pads the name to 25 characters. The files below that the program writes are
    // expected to keep this same layout.
    folder.Write("AntsPlayers.txt", PlayersFile("Ants", {"Ann                      , 7 , 52 "}));
    folder.Write("BeesPlayers.txt", PlayersFile("Bees", {"Bea                      , 8 , 60 "}));
    folder.Write("CrowsPlayers.txt", PlayersFile("Crows", {"Cy                       , 9 , 70 "}));
}

} // namespace

// Each private slot is one QTest case. A slot ending in _data supplies the rows that its twin slot
// with the same name reads through QFETCH.
class TestTeamList : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before every test function, so each case starts from QuietPlatform's setup
    // and not from what the previous case left behind.
    void init() { testsupport::QuietPlatform(); }

    void listedInOrderAndFirstTeamLoaded()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", PlayersFile("Tigers", {"Tom                      , 1 , 70 "}));
        folder.Write("lionsPLAYERS.TXT", PlayersFile("Lions", {"Lea                      , 2 , 60 ",
                                                               "Leo (jnr)                , 3 , 50 "}));
        // A file named just "Players.txt" is listed with an empty team name, and it comes first.
        // The ".bak" copy is not listed, because its name does not end in ".txt".
        folder.Write("Players.txt", "");
        folder.Write("TigersPlayers.txt.bak", "");
        auto f = Start();
        // The entries sort regardless of case, so "lions" comes before "Tigers". The shown name is
        // taken from the file name, keeping its case.
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"", "lions", "Tigers", "Add New Team"}));
        // TeamFiles holds the file names in the same order as the combo, without the "Add New
        // Team" entry.
        QCOMPARE(f->TeamFiles, (std::vector<std::string>{"Players.txt", "lionsPLAYERS.TXT", "TigersPlayers.txt"}));
        QCOMPARE(f->TeamCombo->currentIndex(), 0);
        // Index 0 is loaded at start. Here that is the empty "Players.txt", which gives zero
        // players.
        QCOMPARE(f->Roster.PlayersCount, 0); // the empty "Players.txt"

        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        // "Leo (jnr)" is shown without its parentheses, and the hint carries the same text.
        QCOMPARE(ShownPlayers(*f), QStringList({"Lea", "Leo jnr"}));
        QCOMPARE(f->PlayerButtons[1]->Hint(), QString("Leo jnr"));
        QVERIFY(!f->PlayerButtons[1]->ShowHint());
        // TeamName comes from the file's TEAM line ("Lions"), not from the file name the combo
        // shows ("lions").
        QCOMPARE(f->Settings.TeamName, std::string("Lions"));
        QCOMPARE(f->PreviousTeamIndex, 1);
        // A team change with no unsaved results asks nothing.
        QVERIFY(msgbox::History().empty());

        // Every ".txt" entry of the folder is logged by name.
        f->FormClose();
        // The log is read only after FormClose.
        const QByteArray log = folder.Read("test.txt");
        // The listing includes "Standard Beeptest Script.txt", which this test does not write
        // itself.
        QVERIFY(log.contains("\r\nTigersPlayers.txt\r\n"));
        QVERIFY(log.contains("\r\nStandard Beeptest Script.txt\r\n"));
        QVERIFY(log.contains("\n\r\n\rReading Application Players.txt File\r\n   PlayersCount:1>Lea<>2<>60<\r\n"));
    }

    void noTeamGivesAnEmptyRoster()
    {
        testsupport::ProgramFolder folder;
        auto f = Start();
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Add New Team"}));
        QCOMPARE(f->TeamCombo->currentIndex(), -1);
        QCOMPARE(f->Roster.PlayersCount, 0);
        QVERIFY(ShownPlayers(*f).isEmpty());
        QVERIFY(msgbox::History().empty());
        // Saving has nothing to write to and writes nothing.
        f->SaveClick();
        // Even with no team loaded, Save shows no box.
        QVERIFY(msgbox::History().empty());
    }

    // The save question at a change of team, answered Yes, No or Cancel.
    void changeWithUnsavedResults_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(msgbox::Answer::Yes);
        QTest::newRow("No") << int(msgbox::Answer::No);
        QTest::newRow("Cancel") << int(msgbox::Answer::Cancel);
    }
    void changeWithUnsavedResults()
    {
        QFETCH(int, answer);
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        const QByteArray antsBefore = folder.Read("AntsPlayers.txt");
        auto f = Start();
        // In every expected line in these tests, the fourth argument appears twenty times over.
        // Here 24 is saved as 480.
        RecordOn(*f, 1, 4, 0, 24, 26.61f);
        QVERIFY(f->Roster.ScoresUnsaved);
        // RecordOn leaves the run flagged as running. The flag is cleared by hand before the team
        // change.
        f->Run.Running = false;

        // The answer is scripted before the change, so the question raised inside TeamComboChange
        // takes it.
        msgbox::ScriptAnswers({msgbox::Answer(answer)});
        f->TeamCombo->setCurrentIndex(2);
        f->TeamComboChange();
        QCOMPARE(BoxTexts(), QStringList({SaveQuestion}));
        QCOMPARE(msgbox::History()[0].Buttons, msgbox::Yes | msgbox::No | msgbox::Cancel);

        const QByteArray ants = folder.Read("AntsPlayers.txt");
        if (msgbox::Answer(answer) == msgbox::Answer::Cancel) {
            // Cancel puts the combo back on Ants, the team whose results are still unsaved.
            QCOMPARE(f->TeamCombo->currentIndex(), 0);
            QCOMPARE(ShownPlayers(*f), QStringList({"Ann 4:0"}));
            QVERIFY(f->Roster.ScoresUnsaved);
            QCOMPARE(ants, antsBefore);
            return;
        }
        QCOMPARE(f->TeamCombo->currentIndex(), 2);
        QCOMPARE(ShownPlayers(*f), QStringList({"Cy"}));
        QVERIFY(!f->Roster.ScoresUnsaved);
        // After a completed change, PreviousTeamIndex follows the new selection.
        QCOMPARE(f->PreviousTeamIndex, 2);
        if (msgbox::Answer(answer) == msgbox::Answer::Yes) {
            const QByteArray date = QByteArray::fromStdString(environment::FormatShortDate(clock_source::Today()));
            QVERIFY(ants.contains("Ann                      , 7 , 52 ,  " + date + ", 4:0 480 26.61\r\n"));
            // The appended text is ",  " (3 characters) plus ", 4:0 480 26.61" (15 characters),
            // which gives 18 plus the date's length.
            QCOMPARE(ants.size(), antsBefore.size() + 18 + date.size());
        } else {
            QCOMPARE(ants, antsBefore);
        }
        // The team being moved to is left untouched whatever the answer.
        QCOMPARE(folder.Read("CrowsPlayers.txt"), PlayersFile("Crows", {"Cy                       , 9 , 70 "}));
    }

    // A team changed from the keyboard, without the list dropping down:
    // the Yes answer still saves into the team whose results were recorded.
    void keyboardChangeSavesIntoTheLoadedTeam()
    {
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        auto f = Start();
        // TeamComboChange is not called here. The key press alone selects and loads Bees.
        QTest::keyClick(f->TeamCombo, Qt::Key_Down); // to Bees, loaded at once
        QCOMPARE(f->TeamCombo->currentIndex(), 1);
        QCOMPARE(ShownPlayers(*f), QStringList({"Bea"}));
        RecordOn(*f, 1, 3, 5, 21, 24.0f);
        f->Run.Running = false;

        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        QTest::keyClick(f->TeamCombo, Qt::Key_Down); // to Crows
        QCOMPARE(BoxTexts(), QStringList({SaveQuestion}));
        // The Yes answer writes into Bees, the team loaded when the results were recorded. It does
        // not write into Ants, the team loaded at start.
        QVERIFY(folder.Read("BeesPlayers.txt").contains(", 3:5 420 24.00\r\n"));
        QVERIFY(!folder.Read("AntsPlayers.txt").contains(", 3:5"));
        QCOMPARE(ShownPlayers(*f), QStringList({"Cy"}));
    }

    void dropDownRemembersTheSelection()
    {
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        auto f = Start();
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        // The value 99 is a marker. Opening the drop-down must overwrite it with the current
        // index, so Cancel has a selection to return to.
        f->PreviousTeamIndex = 99;
        f->TeamCombo->showPopup();
        QCOMPARE(f->PreviousTeamIndex, 1);
        f->TeamCombo->hidePopup();
    }

    // "Add New Team" with unsaved results: Yes saves them into the previous
    // team before the editor opens; OK writes the new team and loads it.
    void addNewTeam()
    {
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        auto f = Start();
        RecordOn(*f, 1, 2, 1, 8, 20.5f);
        f->Run.Running = false;
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        bool savedBeforeEditor = false, newTeamMode = false;
        // This runs while the editor is open as a modal. The save must already be on disk at that
        // point, and NewTeamMode must be set.
        WhenModalOpens([&] {
            savedBeforeEditor = folder.Read("AntsPlayers.txt").contains(", 2:1 160 20.50\r\n");
            newTeamMode = f->NewTeamMode;
            TPlayersForm* editor = f->PlayersForm;
            QVERIFY(editor->TeamEdit->text().isEmpty() && editor->PlayersEdit[0]->text().isEmpty());
            editor->TeamEdit->setText("Doves");
            editor->PlayersEdit[0]->setText("Dot");
            editor->NoEdit[0]->setText("4");
            editor->WeightEdit[0]->setText("58");
            editor->OKBtn->click();
        });
        // With three teams, index 3 is "Add New Team".
        f->TeamCombo->setCurrentIndex(3);
        f->TeamComboChange();
        QVERIFY(savedBeforeEditor);
        QVERIFY(newTeamMode);
        QVERIFY(!f->NewTeamMode);
        QVERIFY(f->RepaintRequested);
        // The new file is named after the team with "Players.txt" added. Its name is padded to the
        // same width as the lines written by WriteThreeTeams.
        QCOMPARE(folder.Read("DovesPlayers.txt"), PlayersFile("Doves", {"Dot                      , 4 , 58 "}));
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Ants", "Bees", "Crows", "Doves", "Add New Team"}));
        QCOMPARE(f->TeamCombo->currentText(), QString("Doves"));
        QCOMPARE(ShownPlayers(*f), QStringList({"Dot"}));
        QCOMPARE(f->Settings.TeamName, std::string("Doves"));
    }

    // Cancelling the editor opened by "Add New Team" (here by Escape) goes
    // back to the team that was loaded.
    void addNewTeamCancelled()
    {
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        auto f = Start();
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        // Escape closes the editor as Cancel does, with nothing typed.
        WhenModalOpens([&] { QTest::keyClick(f->PlayersForm, Qt::Key_Escape); });
        f->TeamCombo->setCurrentIndex(3);
        f->TeamComboChange();
        QVERIFY(!f->NewTeamMode);
        QCOMPARE(f->TeamCombo->currentIndex(), 1);
        QCOMPARE(ShownPlayers(*f), QStringList({"Bea"}));
        // No team file was added, so the list still has three teams plus "Add New Team".
        QCOMPARE(ComboEntries(f->TeamCombo).size(), 4);
    }

    // Deleting asks by name with No as the default, moves the file into
    // "Deleted teams" with the date in its name, and says where it went.
    void deleteTeam()
    {
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        auto f = Start();
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        const QByteArray bees = folder.Read("BeesPlayers.txt");

        f->DeleteTeamButtonClick(); // the default answer: No
        QCOMPARE(BoxTexts(), QStringList({"Confirmation: Delete team Bees and all its results?"}));
        // DefaultNo is the reason the unscripted call above kept the file.
        QCOMPARE(msgbox::History()[0].Buttons, msgbox::Yes | msgbox::No | msgbox::DefaultNo);
        QVERIFY(QFile::exists(folder.File("BeesPlayers.txt")));

        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        f->DeleteTeamButtonClick();
        QVERIFY(!QFile::exists(folder.File("BeesPlayers.txt")));
        const QStringList aside = QDir(folder.File("Deleted teams")).entryList(QDir::Files);
        QCOMPARE(aside.size(), 1);
        // The file set aside is named after the team's file, followed by the date and time and
        // then ".txt".
        QVERIFY(QRegularExpression("^BeesPlayers \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.txt$")
                    .match(aside[0])
                    .hasMatch());
        QCOMPARE(folder.Read("Deleted teams/" + aside[0]), bees);
        QCOMPARE(msgbox::History().size(), std::size_t(2));
        QVERIFY(msgbox::History()[1].Text.startsWith("Team Bees was deleted. Its file was moved to:\r"));
        QVERIFY(msgbox::History()[1].Text.endsWith(aside[0]));
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Ants", "Crows", "Add New Team"}));
        // After the delete, the first remaining team is selected and loaded.
        QCOMPARE(f->TeamCombo->currentIndex(), 0);
        QCOMPARE(ShownPlayers(*f), QStringList({"Ann"}));

        // A file that is already gone is reported, and the list no longer
        // shows it.
        msgbox::ClearHistory();
        // The file is removed behind the program's back while Ants is still listed.
        folder.Remove("AntsPlayers.txt");
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        // Clicking the button, rather than calling the slot, also checks that the button is
        // connected to it.
        f->DeleteTeamButton->click();
        // Two boxes appear: the confirmation, then the error for the missing file.
        QCOMPARE(msgbox::History().size(), std::size_t(2));
        QCOMPARE(msgbox::History()[1].IconKind, msgbox::Icon::Error);
        QVERIFY(msgbox::History()[1].Text.contains("File not found"));
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Crows", "Add New Team"}));

        // The last team is never deleted.
        msgbox::ClearHistory();
        // With one team left, no confirmation is asked. Only the error box appears.
        f->DeleteTeamButtonClick();
        QCOMPARE(BoxTexts(), QStringList({"Error: Cannot delete the last team"}));
        QVERIFY(QFile::exists(folder.File("CrowsPlayers.txt")));
    }

    // A players file copied from a Windows machine keeps its Windows-1252
    // name bytes ("Caf\xE9Players.txt"). Its team is listed and loaded,
    // results are saved into that same file (no second file under a UTF-8
    // name), the statistics window charts it and the bin moves it aside.
    void windows1252TeamFileKeepsItsName()
    {
#if defined(Q_OS_UNIX)
        testsupport::ProgramFolder folder;
        const DiskTreeSweep sweep{folder.Path()};
        WriteThreeTeams(folder);
        // Raw path bytes are used so that the file name is written exactly as the bytes 0xE9 etc.,
        // and not re-encoded from a QString.
        const QByteArray raw = QFile::encodeName(folder.Path());
        const QByteArray team = PlayersFile(QString::fromLatin1("Caf\xE9"), {QString::fromLatin1("Z\xEF, 5 , 61 ")});
        WriteBytesAt(raw + "Caf\xE9Players.txt", team);
        auto f = Start();
        const QString cafe = QString::fromUtf8("Caf\u00e9");
        // The Windows-1252 name is decoded for display and sorts between Bees and Crows.
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Ants", "Bees", cafe, "Crows", "Add New Team"}));
        f->TeamCombo->setCurrentIndex(2);
        f->TeamComboChange();
        QCOMPARE(ShownPlayers(*f), QStringList({QString::fromUtf8("Z\u00ef")}));
        // Held in UTF-8, written in Windows-1252 as it came.
        QCOMPARE(f->Settings.TeamName, std::string("Caf\xC3\xA9"));

        RecordOn(*f, 1, 6, 2, 40, 33.5f);
        f->Run.Running = false;
        f->SaveClick();
        QVERIFY(!f->Roster.ScoresUnsaved);
        const QByteArray saved = ReadBytesAt(raw + "Caf\xE9Players.txt");
        QVERIFY(saved.startsWith("TEAM = Caf\xE9 "));
        QVERIFY(saved.contains("\r\nZ\xEF, 5 , 61 ,  " + Today().toLatin1() + ", 6:2 800 33.50\r\n"));
        // The save did not create a twin file under the UTF-8 spelling of the name.
        QVERIFY(!DiskNames(folder.Path()).contains("Caf\xC3\xA9Players.txt"));

        std::vector<std::string> charted;
        // Statistics1Click does not return until OK is pressed. The timer, firing every 20 ms
        // inside that wait, captures the charted names once the window is visible and has redrawn
        // at least once.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (f->StatisticsWindow->isVisible() && f->StatisticsWindow->RedrawCount > 0) {
                charted = f->StatisticsWindow->Chart.Matrix.PlayerNames;
                f->StatisticsWindow->OKButton->click();
            }
        });
        poll.start(20);
        f->Statistics1Click();
        poll.stop();
        // The player name reaches the chart converted to UTF-8.
        QCOMPARE(charted, std::vector<std::string>{"Z\xC3\xAF"});

        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        f->DeleteTeamButtonClick();
        // Two boxes appear: the delete confirmation, then the information about where the file
        // went.
        QCOMPARE(BoxTexts().size(), 2);
        QCOMPARE(BoxTexts()[0], "Confirmation: Delete team " + cafe + " and all its results?");
        QVERIFY(BoxTexts()[1].startsWith("Information: Team " + cafe + " was deleted."));
        QVERIFY(!DiskNames(folder.Path()).contains("Caf\xE9Players.txt"));
        const QList<QByteArray> aside = DiskNames(folder.File("Deleted teams"));
        QCOMPARE(aside.size(), 1);
        // The file set aside keeps the original Windows-1252 bytes in its name.
        QVERIFY(aside[0].startsWith("Caf\xE9Players "));
        QCOMPARE(ReadBytesAt(QFile::encodeName(folder.File("Deleted teams/")) + aside[0]), saved);
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Ants", "Bees", "Crows", "Add New Team"}));

        // The trace names the file in UTF-8, as every text of it.
        LogClose(f->Log);
        // The log is closed before it is read.
        const QByteArray log = folder.Read("test.txt");
        QVERIFY(log.contains("\r\nCaf\xC3\xA9Players.txt\r\n"));
        QVERIFY(log.contains("Reading Results from Caf\xC3\xA9Players.txt\r\n"));
#else
        // This case applies only on Unix, where file names are raw bytes.
        QSKIP("file names are text on this system");
#endif
    }

    // The bin is out of reach while a test runs.
    void binDisabledDuringARun()
    {
        testsupport::ProgramFolder folder;
        WriteThreeTeams(folder);
        auto f = Start();
        QVERIFY(f->DeleteTeamButton->isEnabled());
        f->StartGymTestClick();
        // Starting a test disables the delete button.
        QVERIFY(!f->DeleteTeamButton->isEnabled());
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        // Even when the slot is called directly with Yes scripted, nothing is asked or deleted
        // while the run is going.
        f->DeleteTeamButtonClick();
        QVERIFY(msgbox::History().empty());
        QCOMPARE(ComboEntries(f->TeamCombo).size(), 4);
        // Stopping the run enables the button again.
        f->StartGymTestClick();
        QVERIFY(f->DeleteTeamButton->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs every test slot in this class.
QTEST_MAIN(TestTeamList)
#include "test_team_list.moc"
