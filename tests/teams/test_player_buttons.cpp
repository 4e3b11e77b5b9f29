// The player buttons: layout for the screen, recording a result, exclusion,
// the four appearances, saving results and the save question at closing.

#include "teams_fixture.h"

#include "platform/file_size_signal.h"
#include "platform/locale_facts.h"
#include "platform/screen_size.h"
#include "widgets/error_guard.h"

#include <QAction>
#include <QDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace teamstest;

namespace {

QStringList FolderEntries(const testsupport::ProgramFolder& folder)
{
    return QDir(folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestPlayerButtons : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    // Eight columns of five, centred; on a narrow screen the columns that fit.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("shown");
        QTest::newRow("1024") << 1024 << QList<int>{66, 218, 370, 522, 674, 826, 978, 1130} << 30;
        QTest::newRow("1280") << 1280 << QList<int>{42, 194, 346, 498, 650, 802, 954, 1106} << 35;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, lefts);
        QFETCH(int, shown);
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", Players(35)));
        environment::ScreenFake screen(QSize(width, 768));
        auto f = Start();
        const int tops[3][5] = {{520, 551, 583, 615, 647}, {519, 551, 583, 615, 647}, {520, 552, 584, 616, 648}};
        for (int k = 1; k <= RosterSize; ++k) {
            const TBitBtnWithColor* button = f->PlayerButtons[std::size_t(k - 1)];
            const int column = (k - 1) / 5;
            QCOMPARE(button->geometry(), QRect(lefts[column], tops[std::min(column, 2)][(k - 1) % 5], 132, 25));
            QCOMPARE(button->isHidden(), k > shown);
        }
        QCOMPARE(ShownPlayers(*f).size(), shown);
        QCOMPARE(ShownPlayers(*f).first(), QString("Player 01"));
    }

    // A click during a run records stage:lap, metres and VO2 max.
    void recording_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<float>("lapInStage");
        QTest::addColumn<float>("totalLaps");
        QTest::addColumn<float>("lapDistance");
        QTest::addColumn<float>("vo2");
        QTest::addColumn<char>("decimal");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("saved"); // as appended to the line
        QTest::addColumn<int>("level");
        QTest::newRow("stage boundary") << 4 << 0.0f << 31.0f << 20.0f << 26.6108f << '.' << "Ann 4:0"
                                        << "4:0 620 26.61" << 4;
        QTest::newRow("mid-stage") << 3 << 5.0f << 20.0f << 20.0f << 24.1f << '.' << "Ann 3:5"
                                   << "3:5 400 24.10" << 3;
        QTest::newRow("22.5 m, 3 laps") << 1 << 3.0f << 3.0f << 22.5f << 17.5f << '.' << "Ann 1:3"
                                        << "1:3 68 17.50" << 1;
        QTest::newRow("22.5 m, 5 laps") << 1 << 5.0f << 5.0f << 22.5f << 17.5f << '.' << "Ann 1:5"
                                        << "1:5 112 17.50" << 1;
        // The file reads the same on every system: a point under a decimal comma.
        QTest::newRow("decimal comma") << 10 << 5.0f << 88.0f << 20.0f << 48.326946f << ',' << "Ann 10:5"
                                       << "10:5 1760 48.33" << 10;
    }
    void recording()
    {
        QFETCH(int, stage);
        QFETCH(float, lapInStage);
        QFETCH(float, totalLaps);
        QFETCH(float, lapDistance);
        QFETCH(float, vo2);
        QFETCH(char, decimal);
        QFETCH(QString, caption);
        QFETCH(QString, saved);
        QFETCH(int, level);
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        environment::LocaleFacts facts; // start-up took the system's
        facts.DecimalSeparator = decimal;
        environment::SetLocale(facts);
        f->Settings.LapDistance = lapDistance;

        RecordOn(*f, 1, 7, 2, 50, 40.0f); // a first result, replaced below
        RecordOn(*f, 1, stage, lapInStage, totalLaps, vo2);
        const TBitBtnWithColor* ann = f->PlayerButtons[0];
        QCOMPARE(ann->text(), caption);
        QCOMPARE(ann->Hint(), QString("Ann"));
        QVERIFY(GlyphIs(ann, folder.File("ButtonRunnerRed.bmp")));
        QVERIFY(f->Roster.ScoresUnsaved);
        QCOMPARE(f->Run.LevelEquivalent, level);
        const RosterSlot& slot = f->Roster.Slots[0];
        QCOMPARE(QString::fromStdString(slot.Caption), caption);
        QCOMPARE(QString::fromStdString(slot.Score + " " + slot.Distance + " " + slot.Vo2), saved);

        f->SaveClick();
        QVERIFY(!f->Roster.ScoresUnsaved);
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  " + Today() + ", " + saved, "Bob, 8, 60"}));
    }

    void clicksOutsideARunOrOnExcludedPlayersAreIgnored()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        f->PlayerButtons[0]->click(); // no run
        QCOMPARE(f->PlayerButtons[0]->text(), QString("Ann"));
        f->DutyMouseDown(f->PlayerButtons[1]);
        f->Run.Running = true;
        f->PlayerButtons[1]->click();
        QCOMPARE(f->PlayerButtons[1]->text(), QString("Bob"));
        QVERIFY(!f->Roster.ScoresUnsaved);
    }

    // idle -> running -> recorded -> idle, and excluded in between, through
    // real Start and Stop clicks and a right click.
    void appearancesThroughARun()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}));
        auto f = Start();
        const QString black = folder.File("ButtonRunnerBlack.bmp"), green = folder.File("ButtonRunnerGreen.bmp");
        const QString red = folder.File("ButtonRunnerRed.bmp");
        TBitBtnWithColor* ann = f->PlayerButtons[0];
        TBitBtnWithColor* bob = f->PlayerButtons[1];
        TBitBtnWithColor* cy = f->PlayerButtons[2];
        QVERIFY(GlyphIs(ann, black));
        QCOMPARE(ann->FontColor(), WindowTextColor());

        QVERIFY(ChooseFromMenu(cy, "Not taking part")); // excluded before the run
        QCOMPARE(cy->FontColor(), QColor(0x80, 0x80, 0x80));
        QVERIFY(!cy->HasGlyph());
        QVERIFY(!f->Roster.Slots[2].TakingPart);

        f->StartGymTestClick();
        QVERIFY(f->Run.Running);
        QVERIFY(GlyphIs(ann, green) && GlyphIs(bob, green));
        QVERIFY(!cy->HasGlyph());

        f->Run.Stage = 2;
        f->Run.LapInStage = 3;
        f->Run.TotalLaps = 10;
        f->Run.Vo2Max = 21.5f;
        QTest::mouseClick(ann, Qt::LeftButton);
        QTest::mouseClick(cy, Qt::LeftButton); // excluded: ignored
        QCOMPARE(ann->text(), QString("Ann 2:3"));
        QCOMPARE(cy->text(), QString("Cy"));
        QVERIFY(GlyphIs(ann, red));

        // Excluding a recorded player during the run keeps the result;
        // taking him back shows the black runner, not the green one. The
        // right click's menu holds only that during a run.
        QCOMPARE(MenuEntries(*f, ann), QStringList({"Not taking part"}));
        QVERIFY(ChooseFromMenu(ann, "Not taking part"));
        QCOMPARE(ann->FontColor(), QColor(0x80, 0x80, 0x80));
        QVERIFY(!ann->HasGlyph());
        QCOMPARE(ann->text(), QString("Ann 2:3"));
        QCOMPARE(MenuEntries(*f, ann), QStringList({"Taking part"}));
        QVERIFY(ChooseFromMenu(ann, "Taking part"));
        QCOMPARE(ann->FontColor(), WindowTextColor());
        QVERIFY(GlyphIs(ann, black));
        QVERIFY(ChooseFromMenu(ann, "Not taking part")); // excluded again

        // Bob is still running at the Stop: No leaves him without a result.
        msgbox::ScriptAnswers({msgbox::Answer::No});
        f->StartGymTestClick(); // Stop
        QCOMPARE(BoxTexts(),
                 QStringList({"Confirmation: 1 player was still running:\nBob\nRecord the player with 2:3?"}));
        msgbox::ClearHistory();
        QCOMPARE(bob->text(), QString("Bob"));
        QVERIFY(!f->Run.Running);
        QVERIFY(GlyphIs(bob, black));
        QVERIFY(!ann->HasGlyph());
        QCOMPARE(ann->text(), QString("Ann 2:3"));

        // The excluded player's result is saved all the same.
        f->Save->trigger();
        QVERIFY(folder.Read("SquadPlayers.txt")
                    .contains("Ann, 7, 52,  " + Today().toLatin1() + ", 2:3 200 21.50 Standard_Beeptest_Script\r\n"));
        QVERIFY(msgbox::History().empty());

        // Exclusion marks belong to the buttons: loading the team again keeps them.
        f->Read_PlayersFile();
        QCOMPARE(ann->text(), QString("Ann"));
        QCOMPARE(ann->FontColor(), QColor(0x80, 0x80, 0x80));
    }

    // A result is saved once: "Save Results" twice appends it once, a
    // result recorded after the save is added by the next one. The
    // temporary file never stays behind.
    void saveTwice()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann Smith, 7, 52", "Ann, 8, 48"}));
        auto f = Start();
        const QStringList before = FolderEntries(folder);
        RecordOn(*f, 2, 5, 1, 34, 33.0f);
        f->SaveClick();
        QVERIFY(!f->Roster.ScoresUnsaved);
        f->SaveClick();
        const QString result = ",  " + Today() + ", 5:1 680 33.00";
        QCOMPARE(folder.Read("SquadPlayers.txt"), PlayersFile("Squad", {"Ann Smith, 7, 52", "Ann, 8, 48" + result}));
        RecordOn(*f, 1, 6, 2, 40, 35.0f);
        f->SaveClick();
        f->SaveClick();
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann Smith, 7, 52,  " + Today() + ", 6:2 800 35.00", "Ann, 8, 48" + result}));
        // The run goes on, and its journal with it, until the run ends.
        QStringList during = FolderEntries(folder);
        QCOMPARE(during.removeAll(JournalFileName), 1);
        QCOMPARE(during, before);
        RecordOn(*f, 1, 6, 3, 41, 35.5f);
        f->Run.Running = false;
        f->SaveClick();
        QCOMPARE(FolderEntries(folder), before);
        f->InitialiseTeamCombo();
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Squad", "Add New Team"}));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(msgbox::Answer::Yes) << true << true;
        QTest::newRow("No") << int(msgbox::Answer::No) << true << false;
        QTest::newRow("Cancel") << int(msgbox::Answer::Cancel) << false << false;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52"}));
        auto f = Start();
        QVERIFY(f->FormCloseQuery()); // nothing recorded: no question
        QVERIFY(msgbox::History().empty());

        RecordOn(*f, 1, 1, 2, 2, 16.0f);
        msgbox::ScriptAnswers({msgbox::Answer(answer)});
        QCOMPARE(f->FormCloseQuery(), closes);
        QCOMPARE(BoxTexts(),
                 QStringList({"Confirmation: You have recorded new Beeptest Scores, do you wish to Save ?"}));
        QCOMPARE(folder.Read("SquadPlayers.txt").contains(", 1:2 40 16.00"), saved);
        f->FormClose();
        QVERIFY(folder.Read("test.txt").contains("\n\r\n\rINTO FormCloseQuery\r\n"));
    }

    // A save that cannot be written leaves the team's file as it was, says
    // so, keeps the results unsaved and keeps the window open at closing.
    void failedSaveKeepsTheFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a file-size limit to make the write fail");
#else
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52"}));
        auto f = Start();
        ApplicationWindows keep; // the window is closed through its own close event below
        Q_UNUSED(keep);
        const QByteArray before = folder.Read("SquadPlayers.txt");
        RecordOn(*f, 1, 1, 2, 2, 16.0f);
        const QStringList entries = FolderEntries(folder);
        LogClose(f->Log); // only the players file is written from here on

        // Writing past the old file's size fails (as on a full disk), and
        // as the program ignores the signal it fails with an error.
        platform_signals::IgnoreFileSizeSignal();
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = rlim_t(before.size());
        setrlimit(RLIMIT_FSIZE, &small);
        f->Save->trigger();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        const bool closed = f->close();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);

        QCOMPARE(folder.Read("SquadPlayers.txt"), before);
        QCOMPARE(FolderEntries(folder), entries);
        QVERIFY(f->Roster.ScoresUnsaved);
        QVERIFY(!closed);
        QCOMPARE(msgbox::History().size(), std::size_t(3)); // error, question, error
        QCOMPARE(msgbox::History()[0].IconKind, msgbox::Icon::Error);
        QCOMPARE(msgbox::History()[0].Title, QString(ProgramTitle));
        QCOMPARE(msgbox::History()[2].IconKind, msgbox::Icon::Error);
        QVERIFY(!f->Roster.Slots[0].Score.empty());
#endif
    }

    // The same with a program folder that refuses new files (not as root,
    // who may write anyway).
    void saveIntoAReadOnlyFolder()
    {
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder; failedSaveKeepsTheFile covers the failure");
#endif
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52"}));
        auto f = Start();
        const QByteArray before = folder.Read("SquadPlayers.txt");
        RecordOn(*f, 1, 1, 2, 2, 16.0f);
        LogClose(f->Log);
        QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::ExeOwner);
        f->Save->trigger();
        QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(folder.Read("SquadPlayers.txt"), before);
        QVERIFY(f->Roster.ScoresUnsaved);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
    }

    // The team's file went away after it was loaded: it is written again
    // with the team's lines as loaded and the new results, and the coach is
    // told; the close then asks nothing more.
    void saveWhenTheFileIsGone()
    {
        testsupport::ProgramFolder folder;
        const QByteArray before = PlayersFile("Squad", {"Ann, 7, 52,  01/01/2026, 2:2 60 18.00", "Bob, 8, 60"});
        folder.Write("SquadPlayers.txt", before);
        auto f = Start();
        RecordOn(*f, 2, 1, 2, 2, 16.0f);
        folder.Remove("SquadPlayers.txt");
        f->Save->trigger();
        QCOMPARE(folder.Read("SquadPlayers.txt"), PlayersFile("Squad", {"Ann, 7, 52,  01/01/2026, 2:2 60 18.00",
                                                                        "Bob, 8, 60,  " + Today() + ", 1:2 40 16.00"}));
        QVERIFY(!f->Roster.ScoresUnsaved);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Warning"));
        QVERIFY(msgbox::History()[0].Text.startsWith("The file of team Squad was no longer in the program folder."));
        QVERIFY(f->FormCloseQuery());
        QCOMPARE(msgbox::History().size(), std::size_t(1));
    }
};

QTEST_MAIN(TestPlayerButtons)
#include "test_player_buttons.moc"
