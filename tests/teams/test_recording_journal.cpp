// The recording journal: records on the disk, read back after a crash,
// closed or set aside; and a program killed after clicks whose next start
// offers exactly those results and saves them once.

#include "teams_fixture.h"

#include "definitions/line_fields.h"
#include "platform/diagnostic_log.h"
#include "platform/durable_file.h"
#include "platform/program_folder.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "support/file_bytes.h"
#include "teams/recording_journal.h"
#include "teams/result_dialog.h"
#include "teams/results_saving.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <deque>

using namespace teamstest;

namespace {

JournalResult Result(const std::string& player, int slot, const std::string& score,
                     const std::string& date = "01/02/2026")
{
    return {"SquadPlayers.txt", "Squad", slot, player, date, score, "100", "20.00", ""};
}

// The child's part: start the program in folder, run a test, click players
// 1 and 3 (3 twice), exclude player 2, say so, and wait to be killed.
int RecordAndWait(const QString& folder)
{
    const programfolder::FolderFake programFolder(folder);
    testsupport::QuietPlatform();
    auto f = Start();
    f->StartGymTestClick();
    f->Run.Stage = 5;
    f->Run.LapInStage = 2;
    f->Run.TotalLaps = 30;
    f->Run.Vo2Max = 30.5f;
    f->PlayerButtons[0]->click();
    f->PlayerButtons[2]->click();
    f->Run.LapInStage = 4;
    f->Run.TotalLaps = 32;
    f->PlayerButtons[2]->click();
    f->DutyMouseDown(f->PlayerButtons[1]);
    // Stopped with nobody left running; then Ann's result corrected to
    // 1:1 in the correction window and Cy's cleared from his menu.
    f->StartGymTestClick();
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<TResultDialog*>(QApplication::activeModalWidget())) {
            d->StageEdit->setValue(1);
            d->LapEdit->setValue(1);
            d->OKBtn->click();
        }
    });
    f->CorrectResult(1);
    f->ClearResultOn(3);
    std::puts("recorded");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// Ann, Bob and Cy of Squad in a run that has started.
Started RunOnSquadOfThree(const testsupport::ProgramFolder& folder)
{
    folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}));
    Started f = Start();
    f->StartGymTestClick();
    return f;
}

} // namespace

class TestRecordingJournal : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    // Per player the last result, less those saved; grouped by team and
    // date; a line cut short by a crash is not read.
    void readBack()
    {
        QTemporaryDir dir;
        RecordingJournal journal;
        journal.SetPath(dir.filePath(JournalFileName));
        QVERIFY(ReadUnsavedResults(journal.Path()).empty());
        journal.RecordStart("SquadPlayers.txt", "Squad");
        journal.RecordResult(Result("Ann", 1, "3:1"));
        journal.RecordResult(Result("Bob", 2, "4:1"));
        journal.RecordResult(Result("Ann", 1, "3:5")); // clicked again: replaces
        journal.RecordExclusion("SquadPlayers.txt", "Cy", true);
        journal.RecordResult(Result("Cy\tTab", 3, "5:0"));
        journal.RecordSaved("SquadPlayers.txt", 2, "Bob");
        journal.RecordResult(Result("Dee", 4, "6:0", "02/02/2026"));
        journal.RecordResult({"EaglesPlayers.txt", "Eagles", 1, "Eve", "01/02/2026", "7:1", "300", "40.00", ""});
        journal.RecordResult(Result("Fay", 6, "2:1"));
        journal.RecordDropped("SquadPlayers.txt", 6, "Fay"); // dropped for good by the coach
        {
            QFile file(journal.Path());
            QVERIFY(file.open(QIODevice::Append));
            // A record with a field added at its end is read; one naming a
            // file outside the folder, and a damaged one, are not.
            file.write("RESULT\tEaglesPlayers.txt\tEagles\t2\tHal\t01/02/2026\t8:1\t320\t41.00\tLater\n");
            file.write("RESULT\t../SquadPlayers.txt\tSquad\t7\tIan\t01/02/2026\t8:1\t320\t41.00\n");
            file.write("RESULT\tSquadPlayers.txt\tSquad\t8\tJo\n");
            file.write("RESULT\tSquadPlayers.txt\tSquad\t5\tGus\t01/02/2026\t9:"); // torn
        }

        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(journal.Path());
        QCOMPARE(unsaved.size(), std::size_t(3));
        QCOMPARE(unsaved[0].TeamName, std::string("Squad"));
        QCOMPARE(unsaved[0].Date, std::string("01/02/2026"));
        QCOMPARE(unsaved[0].Results.size(), std::size_t(2));
        QCOMPARE(unsaved[0].Results[0].Player + " " + unsaved[0].Results[0].Score, std::string("Ann 3:5"));
        QCOMPARE(unsaved[0].Results[1].Player, std::string("Cy\tTab"));
        QCOMPARE(unsaved[1].Date, std::string("02/02/2026"));
        QCOMPARE(unsaved[2].TeamFile, std::string("EaglesPlayers.txt"));
        QCOMPARE(unsaved[2].Results.size(), std::size_t(2));
        QCOMPARE(unsaved[2].Results[1].Player, std::string("Hal"));

        // Set aside under a dated name, the journal starts anew.
        const QString aside = journal.SetAside(QDateTime(QDate(2026, 2, 3), QTime(14, 5, 6)));
        QCOMPARE(QFileInfo(aside).fileName(), QString("Recording journal 2026-02-03 14-05-06.log"));
        QVERIFY(!QFile::exists(journal.Path()));
        QCOMPARE(ReadUnsavedResults(aside).size(), std::size_t(3));
        journal.RecordStart("SquadPlayers.txt", "Squad");
        QVERIFY(ReadUnsavedResults(journal.Path()).empty());
        journal.Close();
        QVERIFY(!QFile::exists(journal.Path()));
        journal.Close(); // closing a closed journal is no error
    }

    // A result carries its test; a journal written before results had one
    // reads as before; a cleared result is no longer offered.
    void testTagsAndClearedResults()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}));
        folder.Write(JournalFileName, "START\tSquadPlayers.txt\tSquad\n"
                                      "RESULT\tSquadPlayers.txt\tSquad\t1\tAnn\t01/02/2026\t3:1\t100\t20.00\n");
        RecordingJournal journal;
        journal.SetPath(folder.File(JournalFileName));
        JournalResult bob = Result("Bob", 2, "4:1");
        bob.TestTag = "Practice_4m_Script";
        journal.RecordResult(bob);
        journal.RecordResult(Result("Cy", 3, "5:1"));
        journal.RecordCleared("SquadPlayers.txt", 3, "Cy");
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(journal.Path());
        QCOMPARE(unsaved.size(), std::size_t(1));
        QCOMPARE(unsaved[0].Results.size(), std::size_t(2));
        QCOMPARE(unsaved[0].Results[0].TestTag, std::string());
        QCOMPARE(unsaved[0].Results[1].TestTag, std::string("Practice_4m_Script"));
        LineFields fields;
        DiagnosticLog log;
        SaveJournalResults(folder.Path(), unsaved[0], fields, log);
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00",
                                       "Bob, 8, 60,  01/02/2026, 4:1 100 20.00 Practice_4m_Script", "Cy, 9, 70"}));
    }

    // Saved back through the normal path: each result once, on its own
    // player's line, with the date it was recorded on; a player who left
    // the file is named; a file that is gone is written again.
    void saveBack()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Ann Smith, 8, 60", "Bob, 9, 70"}));
        UnsavedResults unsaved{"SquadPlayers.txt",
                               "Squad",
                               "01/02/2026",
                               {Result("Ann Smith", 2, "3:1"), Result("Ann", 1, "4:2"), Result("Zed", 5, "2:2")},
                               {},
                               {}};
        LineFields fields;
        DiagnosticLog log;
        const JournalSaveOutcome outcome = SaveJournalResults(folder.Path(), unsaved, fields, log);
        QCOMPARE(outcome.Saved, 2);
        QCOMPARE(outcome.NotSaved, std::vector<std::string>{"Zed 2:2"});
        QVERIFY(!outcome.NewFile);
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 4:2 100 20.00",
                                       "Ann Smith, 8, 60,  01/02/2026, 3:1 100 20.00", "Bob, 9, 70"}));

        folder.Remove("SquadPlayers.txt");
        unsaved.Results.pop_back();
        const JournalSaveOutcome again = SaveJournalResults(folder.Path(), unsaved, fields, log);
        QVERIFY(again.NewFile);
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 QByteArray("TEAM = Squad       ;TEAM NAME\r\n\r\n\r\n"
                            "Ann Smith                ,   ,    ,  01/02/2026, 3:1 100 20.00\r\n"
                            "Ann                      ,   ,    ,  01/02/2026, 4:2 100 20.00\r\n\r\n\r\n"));
    }

    // A team file copied from Windows under a Windows-1252 name: the journal
    // names it as the team list does, and its results go back into that
    // file, not into a new one under the UTF-8 name.
    void saveBackIntoAWindows1252NamedFile()
    {
#if defined(Q_OS_UNIX)
        testsupport::ProgramFolder folder;
        const DiskTreeSweep sweep{folder.Path()};
        const QByteArray disk = QFile::encodeName(folder.Path()) + "Caf\xE9Players.txt";
        WriteBytesAt(disk, PlayersFile("Squad", {"Ann, 7, 52"}));
        RecordingJournal journal;
        journal.SetPath(folder.File(JournalFileName));
        JournalResult ann = Result("Ann", 1, "3:1");
        ann.TeamFile = "Caf\xC3\xA9Players.txt";
        journal.RecordResult(ann);
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(journal.Path());
        QCOMPARE(unsaved.size(), std::size_t(1));
        LineFields fields;
        DiagnosticLog log;
        const JournalSaveOutcome outcome = SaveJournalResults(folder.Path(), unsaved[0], fields, log);
        QCOMPARE(outcome.Saved, 1);
        QVERIFY(!outcome.NewFile);
        QCOMPARE(ReadBytesAt(disk), PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00"}));
        QVERIFY(!DiskNames(folder.Path()).contains("Caf\xC3\xA9Players.txt"));
#else
        QSKIP("file names are text on this system");
#endif
    }

    // A journal from a save that named no fingerprint, cut short between the
    // file's replacement and the journal's close: the results already on
    // their lines are not added again.
    void saveCutShort()
    {
        testsupport::ProgramFolder folder;
        RecordingJournal journal;
        journal.SetPath(folder.File(JournalFileName));
        journal.RecordResult(Result("Ann", 1, "3:1"));
        journal.RecordResult(Result("Bob", 2, "4:1"));
        {
            QFile file(journal.Path());
            QVERIFY(file.open(QIODevice::Append));
            file.write("SAVING\tSquadPlayers.txt\n");
        }
        journal.RecordResult(Result("Bob", 2, "4:1")); // clicked again after: a new result
        journal.RecordResult(Result("Cy", 3, "5:1"));
        // The save reached the file with Ann's and Bob's results.
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00",
                                                               "Bob, 8, 60,  01/02/2026, 4:1 100 20.00", "Cy, 9, 70"}));
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(journal.Path());
        QCOMPARE(unsaved.size(), std::size_t(1));
        QCOMPARE(unsaved[0].MaybeSaved, std::vector<bool>({true, false, false}));
        LineFields fields;
        DiagnosticLog log;
        const JournalSaveOutcome outcome = SaveJournalResults(folder.Path(), unsaved[0], fields, log);
        QCOMPARE(outcome.AlreadySaved, 1);
        QCOMPARE(outcome.Saved, 2);
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00",
                                       "Bob, 8, 60,  01/02/2026, 4:1 100 20.00,  01/02/2026, 4:1 100 20.00",
                                       "Cy, 9, 70,  01/02/2026, 5:1 100 20.00"}));
    }

    // A save by a version whose SAVING named no fingerprint, made after
    // midnight, wrote the day of the save, not the day of the run: the
    // result on the line is known all the same and not added again.
    void oldSaveAfterMidnight()
    {
        testsupport::ProgramFolder folder;
        const QByteArray saved = PlayersFile("Squad", {"Ann, 7, 52,  15/12/2026, 3:1 100 20.00", "Bob, 8, 60"});
        folder.Write("SquadPlayers.txt", saved);
        folder.Write(JournalFileName, "START\tSquadPlayers.txt\tSquad\n"
                                      "RESULT\tSquadPlayers.txt\tSquad\t1\tAnn\t14/12/2026\t3:1\t100\t20.00\n"
                                      "SAVING\tSquadPlayers.txt\n");
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(folder.File(JournalFileName));
        QCOMPARE(unsaved.size(), std::size_t(1));
        LineFields fields;
        DiagnosticLog log;
        const JournalSaveOutcome outcome = SaveJournalResults(folder.Path(), unsaved[0], fields, log);
        QCOMPARE(outcome.AlreadySaved, 1);
        QCOMPARE(outcome.Saved, 0);
        QCOMPARE(folder.Read("SquadPlayers.txt"), saved);
    }

    // The players still running when the run is stopped (Stop, then Yes)
    // are journalled in one append: no crash keeps some without the others.
    void finishersInOneAppend()
    {
        testsupport::ProgramFolder folder;
        auto f = RunOnSquadOfThree(folder);
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        QStringList appends;
        durable::DiskFake disk;
        disk.Appending = [&](const QString&, const std::string& bytes) {
            appends << QString::number(QByteArray::fromStdString(bytes).count("RESULT\t"));
        };
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        f->StartGymTestClick(); // Stop: Bob and Cy were still running
        disk.Appending = nullptr;
        QCOMPARE(appends, QStringList({"2"}));
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(folder.File(JournalFileName));
        QCOMPARE(unsaved.size(), std::size_t(1));
        QCOMPARE(unsaved[0].Results.size(), std::size_t(3));
    }

    // A click whose record a full disk refused is journalled with the next
    // record once space returns; so is a result cleared meanwhile.
    void lostClickJournalledOnceSpaceReturns()
    {
        testsupport::ProgramFolder folder;
        auto f = RunOnSquadOfThree(folder);
        RecordOn(*f, 3, 4, 1, 20, 25.0f);
        durable::DiskFake disk;
        disk.AppendFault = 0;
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        f->ClearResultOn(3);
        disk.AppendFault = -1;
        RecordOn(*f, 2, 6, 1, 33, 31.0f);
        QTest::qWait(0); // the journal's error box, queued
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(folder.File(JournalFileName));
        QCOMPARE(unsaved.size(), std::size_t(1));
        QStringList players;
        for (const JournalResult& r : unsaved[0].Results)
            players << QString::fromStdString(r.Player + " " + r.Score);
        players.sort();
        QCOMPARE(players, QStringList({"Ann 5:2", "Bob 6:1"}));
        f->Run.Running = false;
    }

    // A journal too large to read is said so once and set aside under a name
    // that is not offered; it is not promised for a next start.
    void journalTooLargeToRead()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52"}));
        const QString huge = folder.File("Recording journal 2026-12-13 10-00-00.log");
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(17LL * 1024 * 1024));
        }
        {
            auto f = Start();
            const QStringList texts = BoxTexts();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].endsWith("That journal cannot be read and is not offered again; it is kept as " +
                                       QDir::toNativeSeparators(huge) + ".unread."),
                     qPrintable(texts[0]));
        }
        QVERIFY(!QFile::exists(huge));
        QCOMPARE(QFileInfo(huge + ".unread").size(), 17LL * 1024 * 1024);
        msgbox::ClearHistory();
        auto f = Start();
        QVERIFY(msgbox::History().empty());
    }

    // Results kept at the offer (Cancel) follow their team renamed in the
    // editor: saved into the renamed file, no file made under the old name.
    void keptResultsFollowTheRename()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52"}));
        {
            RecordingJournal journal;
            journal.SetPath(folder.File(JournalFileName));
            journal.RecordResult(Result("Ann", 1, "3:1"));
        }
        msgbox::ScriptAnswers({msgbox::Answer::Cancel});
        {
            auto f = Start();
            textfile::SafeReplaceRenamed(folder.File("SquadPlayers.txt"), folder.File("LionsPlayers.txt"),
                                         PlayersFile("Lions", {"Ann, 7, 52"}).toStdString());
            f->PlayersEditorClosed({true, "LionsPlayers.txt", "Lions", {}});
        }
        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        {
            auto f = Start();
            QCOMPARE(BoxTexts().size(), 1);
        }
        QVERIFY(!QFile::exists(folder.File("SquadPlayers.txt")));
        QCOMPARE(folder.Read("LionsPlayers.txt"), PlayersFile("Lions", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00"}));
    }

    // During a run the players editor is not offered: the run's results stay
    // on the buttons, one per player.
    void noEditorDuringARun()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        QVERIFY(f->EditStaffFile1->isEnabled());
        f->StartGymTestClick();
        QVERIFY(!f->EditStaffFile1->isEnabled());
        RecordOn(*f, 1, 1, 3, 3, 17.0f);
        f->EditStaffFile1Click(); // would wait for the editor if it opened
        QCOMPARE(f->PlayerButtons[0]->text(), QString("Ann 1:3"));
        QVERIFY(f->Roster.ScoresUnsaved);
        msgbox::ScriptAnswers({msgbox::Answer::No});
        f->StartGymTestClick(); // Stop; Bob still running: No
        QVERIFY(f->EditStaffFile1->isEnabled());
    }

    // A program killed (SIGKILL) after clicks and corrections: the next
    // start offers the results as the buttons last showed them, Yes saves
    // each once, and the start after that offers nothing.
    void killedAfterClicks()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process with SIGKILL");
#else
        testsupport::ProgramFolder folder;
        const QByteArray before = PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"});
        folder.Write("SquadPlayers.txt", before);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--record-and-wait", folder.Path()});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("recorded") && child.state() == QProcess::Running) {
            child.waitForReadyRead(60000);
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.contains("recorded"), child.readAllStandardError().constData());
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(folder.Read("SquadPlayers.txt"), before);

        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        {
            auto f = Start();
            QCOMPARE(BoxTexts(), QStringList({"Confirmation: Results recorded on " + Today() +
                                              " for Squad were not saved: 1 player. Save them now?\r\rNo drops "
                                              "them for good; Cancel keeps them for the next start."}));
            QCOMPARE(msgbox::History()[0].Buttons, msgbox::Yes | msgbox::No | msgbox::Cancel);
            // The corrected result, with its test; the cleared one is gone.
            QCOMPARE(folder.Read("SquadPlayers.txt"),
                     PlayersFile("Squad", {"Ann, 7, 52,  " + Today() + ", 1:1 20 16.13 Standard_Beeptest_Script",
                                           "Bob, 8, 60", "Cy, 9, 70"}));
            QVERIFY(!QFile::exists(folder.File(JournalFileName)));
            QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
            QVERIFY(!f->Roster.ScoresUnsaved);
        }
        const QByteArray saved = folder.Read("SquadPlayers.txt");
        msgbox::ClearHistory();
        auto f = Start();
        QVERIFY(msgbox::History().empty());
        QCOMPARE(folder.Read("SquadPlayers.txt"), saved);
#endif
    }

    // Cancel (or Escape, or No then No) keeps the results for the next
    // start, in a journal set aside; No then Yes drops them for good; Yes
    // that fails keeps them too. Each start offers what is still kept.
    void offerAnswers_data()
    {
        QTest::addColumn<QList<int>>("answers");   // per start, the scripted answers
        QTest::addColumn<QList<int>>("questions"); // per start, the boxes shown
        QTest::addColumn<bool>("saved");
        using A = msgbox::Answer;
        QTest::newRow("cancel, then yes") << QList<int>{int(A::Cancel), -1, int(A::Yes)} << QList<int>{1, 1} << true;
        QTest::newRow("no, keep, then yes")
            << QList<int>{int(A::No), int(A::No), -1, int(A::Yes)} << QList<int>{2, 1} << true;
        QTest::newRow("no, drop") << QList<int>{int(A::No), int(A::Yes), -1} << QList<int>{2, 0} << false;
    }
    void offerAnswers()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QList<int>, questions);
        QFETCH(bool, saved);
        testsupport::ProgramFolder folder;
        const QByteArray before = PlayersFile("Squad", {"Ann, 7, 52"});
        folder.Write("SquadPlayers.txt", before);
        {
            RecordingJournal journal;
            journal.SetPath(folder.File(JournalFileName));
            journal.RecordResult(Result("Ann", 1, "3:1"));
        }
        int next = 0;
        for (const int expected : questions) {
            std::deque<msgbox::Answer> scripted;
            for (; next < answers.size() && answers[next] >= 0; ++next)
                scripted.push_back(msgbox::Answer(answers[next]));
            ++next;
            msgbox::ClearHistory();
            msgbox::ScriptAnswers(scripted);
            auto f = Start();
            QCOMPARE(int(msgbox::History().size()), expected);
            QVERIFY(!QFile::exists(folder.File(JournalFileName)));
        }
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 saved ? PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00"}) : before);
        QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
        msgbox::ClearHistory();
        auto f = Start();
        QVERIFY(msgbox::History().empty());
    }

    // A save of the offer that fails (the disk full while the question was
    // on screen) says so, keeps the journal, and the next start, with space
    // back, offers it again.
    void offerSaveFails()
    {
        testsupport::ProgramFolder folder;
        const QByteArray before = PlayersFile("Squad", {"Ann, 7, 52"});
        folder.Write("SquadPlayers.txt", before);
        {
            RecordingJournal journal;
            journal.SetPath(folder.File(JournalFileName));
            journal.RecordResult(Result("Ann", 1, "3:1"));
        }
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        durable::DiskFake disk;
        disk.AppendFault = 0;
        {
            auto f = Start();
            disk.AppendFault = -1;
            const QStringList texts = BoxTexts();
            QCOMPARE(texts.size(), 2);
            QVERIFY2(texts[1].startsWith("Warning: The results of Squad recorded on 01/02/2026 could not be saved:\r"
                                         "Disk full"),
                     qPrintable(texts[1]));
            QVERIFY(texts[1].endsWith(" and offered again at the next start."));
        }
        QCOMPARE(folder.Read("SquadPlayers.txt"), before);
        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        auto f = Start();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(folder.Read("SquadPlayers.txt"), PlayersFile("Squad", {"Ann, 7, 52,  01/02/2026, 3:1 100 20.00"}));
        QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--record-and-wait")
        return RecordAndWait(QString::fromLocal8Bit(argv[2]));
    TestRecordingJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recording_journal.moc"
