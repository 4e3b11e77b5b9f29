// Whatever happens to the program, a result reaches its team's file exactly
// once: a child program killed at every step of the start-up offer, of an
// ordinary save and of a team rename; two copies on one folder; a run across
// midnight; a journal append cut short by a full disk; the order in which
// the folder's entries reach the disk.

#include "teams_fixture.h"

#include "platform/clock.h"
#include "platform/coach_settings.h"
#include "platform/durable_file.h"
#include "platform/folder_lock.h"
#include "platform/program_folder.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "teams/recording_journal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace teamstest;

namespace {

const QByteArray SquadBefore = PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"});
const QByteArray EaglesBefore = PlayersFile("Eagles", {"Eve, 4, 50"});

JournalResult Result(const std::string& team, const std::string& player, int slot, const std::string& date,
                     const std::string& score)
{
    return {team + "Players.txt", team, slot, player, date, score, "100", "20.00", ""};
}

// Results of three groups left in a journal: Squad on two days (a run
// recorded before midnight and one after), Eagles on one.
void LeaveJournal(const testsupport::ProgramFolder& folder)
{
    folder.Write("SquadPlayers.txt", SquadBefore);
    folder.Write("EaglesPlayers.txt", EaglesBefore);
    RecordingJournal journal;
    journal.SetPath(folder.File(JournalFileName));
    journal.RecordStart("SquadPlayers.txt", "Squad");
    journal.RecordResult(Result("Squad", "Ann", 1, "13/12/2026", "5:1"));
    journal.RecordResult(Result("Squad", "Bob", 2, "13/12/2026", "6:2"));
    journal.RecordStart("EaglesPlayers.txt", "Eagles");
    journal.RecordResult(Result("Eagles", "Eve", 1, "13/12/2026", "7:3"));
    journal.RecordStart("SquadPlayers.txt", "Squad");
    journal.RecordResult(Result("Squad", "Cy", 3, "14/12/2026", "4:4"));
}

// Every durable step of the child (an append to a journal, a folder synced
// after a file was created, replaced, renamed or removed) is counted; at
// step `dieAt` the child is killed before the step is taken.
void DieAtStep(int dieAt)
{
    static int steps = 0;
    static int target = 0;
    target = dieAt;
    auto step = [] {
        if (++steps == target)
            std::raise(SIGKILL);
    };
    static durable::DiskFake disk; // for the rest of the child's life
    disk.Appending = [step](const QString&, const std::string&) { step(); };
    disk.Syncing = [step](const QString&) { step(); };
}

// The child is killed at the point KV_KILL_AT names: "before RECORD" (as
// the journal record RECORD is about to be appended) or "lock POINT" (at
// that point of taking the folder's lock).
void DieAtNamedPoint()
{
    const QByteArray point = qgetenv("KV_KILL_AT");
    if (point.startsWith("before ")) {
        static durable::DiskFake disk;
        static const std::string record = point.mid(7).toStdString() + "\t";
        disk.Appending = [](const QString&, const std::string& bytes) {
            if (bytes.compare(0, record.size(), record) == 0)
                std::raise(SIGKILL);
        };
    } else if (point.startsWith("lock ")) {
        static FolderLockFake lock;
        static const QByteArray at = point.mid(5);
        lock.Step = [](const char* reached) {
            if (at == reached)
                std::raise(SIGKILL);
        };
    }
}

// The child's part: one scenario in folder, killed at step dieAt; says
// "finished" when it ran to its end.
int RunScenario(const QString& scenario, const QString& folder, int dieAt)
{
    const programfolder::FolderFake programFolder(folder);
    testsupport::QuietPlatform();
    DieAtStep(dieAt);
    DieAtNamedPoint();
    if (scenario == "offer") {
        msgbox::ScriptAnswers({msgbox::Answer::Yes, msgbox::Answer::Yes, msgbox::Answer::Yes});
        auto f = Start();
    } else if (scenario == "save") {
        auto f = Start();
        f->StartGymTestClick();
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        RecordOn(*f, 2, 5, 3, 31, 30.5f);
        f->SaveClick();
        RecordOn(*f, 1, 6, 1, 34, 32.0f); // clicked again after the save
        f->SaveClick();
        RecordOn(*f, 3, 6, 2, 35, 32.0f);
        f->SaveClick();
    } else if (scenario == "cancelThenSave" || scenario == "runAndSave") {
        // Cancel keeps an offered journal for the next start.
        msgbox::ScriptAnswers({msgbox::Answer::Cancel, msgbox::Answer::Cancel});
        auto f = Start();
        f->StartGymTestClick();
        RecordOn(*f, 2, 5, 2, 30, 30.5f);
        RecordOn(*f, 3, 6, 1, 33, 31.0f);
        f->SaveClick();
    } else if (scenario == "start") {
        auto f = Start();
    } else if (scenario == "rename") {
        textfile::SafeReplaceRenamed(folder + "SquadPlayers.txt", folder + "LionsPlayers.txt",
                                     PlayersFile("Lions", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}).toStdString());
    } else if (scenario == "hold") {
        auto f = Start();
        f->StartGymTestClick();
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        std::puts("holding");
        std::fflush(stdout);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            QThread::msleep(20);
        }
    }
    std::puts("finished");
    std::fflush(stdout);
    return 0;
}

// Runs the child; true when it was killed, false when it ran to its end.
bool KilledChild(const QString& scenario, const QString& folder, int dieAt, const QString& point = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KV_KILL_AT", point);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--scenario", scenario, folder, QString::number(dieAt)});
    if (!child.waitForStarted() || !child.waitForFinished(120000))
        qFatal("the child did not run");
    const bool finished = child.readAllStandardOutput().contains("finished");
    if (!finished && child.exitStatus() != QProcess::CrashExit)
        qFatal("the child failed: %s", child.readAllStandardError().constData());
    return !finished;
}

// Squad as a save of Bob's and Cy's results in the run of the children
// writes it, after Ann's of the team's first day.
QByteArray SquadSaved(bool withAnn)
{
    const QString today = Today();
    return PlayersFile("Squad", {withAnn ? "Ann, 7, 52,  13/12/2026, 5:1 100 20.00" : "Ann, 7, 52",
                                 "Bob, 8, 60,  " + today + ", 5:2 600 30.50 Standard_Beeptest_Script",
                                 "Cy, 9, 70,  " + today + ", 6:1 660 31.00 Standard_Beeptest_Script"});
}

// The results saved on the line of the player (how many dates it holds).
int ResultsOn(const QByteArray& file, const QByteArray& player)
{
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(player + ","))
            return int(line.count("/2026"));
    }
    return -1;
}

} // namespace

class TestJournalKills : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testsupport::QuietPlatform();
        msgbox::ClearHistory();
    }

    // The start-up offer saves three groups; killed at each of its steps,
    // the next start ends with the same files as an offer never killed.
    void offerKilledAtEveryStep()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process");
#else
        QByteArray squad;
        QByteArray eagles;
        {
            testsupport::ProgramFolder folder;
            LeaveJournal(folder);
            msgbox::ScriptAnswers({msgbox::Answer::Yes, msgbox::Answer::Yes, msgbox::Answer::Yes});
            auto f = Start();
            squad = folder.Read("SquadPlayers.txt");
            eagles = folder.Read("EaglesPlayers.txt");
        }
        QCOMPARE(squad, PlayersFile("Squad",
                                    {"Ann, 7, 52,  13/12/2026, 5:1 100 20.00", "Bob, 8, 60,  13/12/2026, 6:2 100 20.00",
                                     "Cy, 9, 70,  14/12/2026, 4:4 100 20.00"}));
        int step = 1;
        for (;; ++step) {
            testsupport::ProgramFolder folder;
            LeaveJournal(folder);
            if (!KilledChild("offer", folder.Path(), step))
                break;
            msgbox::ClearHistory();
            msgbox::ScriptAnswers({msgbox::Answer::Yes, msgbox::Answer::Yes, msgbox::Answer::Yes});
            {
                auto f = Start();
            }
            QVERIFY2(folder.Read("SquadPlayers.txt") == squad, qPrintable(QString("killed at step %1").arg(step)));
            QVERIFY2(folder.Read("EaglesPlayers.txt") == eagles, qPrintable(QString("killed at step %1").arg(step)));
            QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
            msgbox::ClearHistory();
            auto f = Start();
            QVERIFY(msgbox::History().empty());
        }
        QVERIFY(step > 8); // the offer took its steps: moved aside, then three saves
#endif
    }

    // An ordinary save during a run, twice, killed at each step: every
    // player clicked ends with exactly one result on his line.
    void saveKilledAtEveryStep()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process");
#else
        int step = 1;
        for (;; ++step) {
            testsupport::ProgramFolder folder;
            folder.Write("SquadPlayers.txt", SquadBefore);
            const bool killed = KilledChild("save", folder.Path(), step);
            msgbox::ClearHistory();
            msgbox::ScriptAnswers({msgbox::Answer::Yes, msgbox::Answer::Yes});
            {
                auto f = Start();
            }
            const QByteArray file = folder.Read("SquadPlayers.txt");
            const QString where = QString("killed at step %1:\n").arg(step) + QString::fromLatin1(file);
            QVERIFY2(ResultsOn(file, "Ann") <= 1 && ResultsOn(file, "Bob") <= 1 && ResultsOn(file, "Cy") <= 1,
                     qPrintable(where));
            QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
            if (!killed) {
                QVERIFY(file.contains("Ann, 7, 52,  " + Today().toLatin1() +
                                      ", 6:1 680 32.00 Standard_Beeptest_Script\r\n"));
                QCOMPARE(ResultsOn(file, "Cy"), 1);
                break;
            }
        }
        QVERIFY(step > 6);
#endif
    }

    // A team renamed by the editor, killed at each step: one team file.
    void renameKilledAtEveryStep()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process");
#else
        for (int step = 1;; ++step) {
            testsupport::ProgramFolder folder;
            folder.Write("SquadPlayers.txt", SquadBefore);
            const bool killed = KilledChild("rename", folder.Path(), step);
            const QStringList teams = QDir(folder.Path()).entryList({"*Players.txt*"});
            QCOMPARE(teams.size(), 1);
            if (!killed) {
                QCOMPARE(teams[0], QString("LionsPlayers.txt"));
                QVERIFY(folder.Read("LionsPlayers.txt").startsWith("TEAM = Lions"));
                break;
            }
        }
#endif
    }

    // A second copy on the folder says so and changes nothing; once the
    // first is gone (killed), its lock is taken over and its results offered.
    void twoCopies()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process");
#else
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", SquadBefore);
        QProcess first;
        first.start(QCoreApplication::applicationFilePath(), {"--scenario", "hold", folder.Path(), "0"});
        QVERIFY(first.waitForStarted());
        QByteArray said;
        while (!said.contains("holding") && first.state() == QProcess::Running) {
            first.waitForReadyRead(60000);
            said += first.readAllStandardOutput();
        }
        QVERIFY2(said.contains("holding"), first.readAllStandardError().constData());
        const QByteArray journal = folder.Read(JournalFileName);
        QVERIFY(journal.contains("RESULT"));
        if (!QFile::exists(folder.File(CoachSettingsFileName)))
            folder.Write(CoachSettingsFileName, "Script=Standard_Beeptest_Script.txt\r\nTeam=SquadPlayers.txt\r\n");
        const QByteArray settings = folder.Read(CoachSettingsFileName);
        const QStringList entries = QDir(folder.Path()).entryList(QDir::Files);

        {
            auto second = Start();
            QVERIFY(second->StartupFailed());
            QCOMPARE(BoxTexts(),
                     QStringList({"Information: Korvalindesset is already running on this folder:\r" +
                                  QDir::toNativeSeparators(folder.Path()) +
                                  "\rUse the copy that is running; this one closes without changing "
                                  "anything. That copy holds the file " +
                                  QDir::toNativeSeparators(folder.File(FolderLockFileName)) + " until it ends."}));
            second->close(); // as the program's quit closes it
        }
        QCOMPARE(folder.Read(JournalFileName), journal);
        QCOMPARE(folder.Read(CoachSettingsFileName), settings);
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files), entries);
        QCOMPARE(folder.Read("SquadPlayers.txt"), SquadBefore);

        first.kill();
        QVERIFY(first.waitForFinished());
        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        auto f = Start();
        QVERIFY(!f->StartupFailed());
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(ResultsOn(folder.Read("SquadPlayers.txt"), "Ann"), 1);
#endif
    }

    // A run started before midnight: its results carry its day, whether
    // saved normally or offered back after a crash.
    void runAcrossMidnight()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", SquadBefore);
        {
            auto f = Start();
            f.clock->SetLocalTime(QDateTime(QDate(2026, 12, 13), QTime(23, 59)));
            f->StartGymTestClick();
            RecordOn(*f, 1, 5, 2, 30, 30.5f);
            f.clock->SetLocalTime(QDateTime(QDate(2026, 12, 14), QTime(0, 1)));
            RecordOn(*f, 2, 6, 1, 33, 31.0f);
            f->SaveClick();
            RecordOn(*f, 3, 6, 2, 34, 31.0f);
            // The program dies here: nothing closes the journal.
        }
        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        {
            auto f = Start();
            QCOMPARE(msgbox::History().size(), std::size_t(1));
            QVERIFY(msgbox::History()[0].Text.startsWith("Results recorded on 13/12/2026 for Squad were not saved: "
                                                         "1 player."));
        }
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  13/12/2026, 5:2 600 30.50 Standard_Beeptest_Script",
                                       "Bob, 8, 60,  13/12/2026, 6:1 660 31.00 Standard_Beeptest_Script",
                                       "Cy, 9, 70,  13/12/2026, 6:2 680 31.00 Standard_Beeptest_Script"}));
    }

    // An append cut short by a full disk leaves the journal ending at a
    // whole record: the next record, written once space is back, is read.
    // A piece left by a crash in the middle of an append is read past too.
    void tornRecords()
    {
        testsupport::ProgramFolder folder;
        RecordingJournal journal;
        journal.SetPath(folder.File(JournalFileName));
        journal.RecordResult(Result("Squad", "Ann", 1, "13/12/2026", "5:1"));
        const QByteArray whole = folder.Read(JournalFileName);
        durable::DiskFake disk;
        disk.AppendFault = 12;
        QVERIFY_THROWS_EXCEPTION(IoError, journal.RecordResult(Result("Squad", "Bob", 2, "13/12/2026", "6:1")));
        disk.AppendFault = -1;
        QCOMPARE(folder.Read(JournalFileName), whole);
        journal.RecordResult(Result("Squad", "Cy", 3, "13/12/2026", "7:1"));
        journal.Close();
        journal.KeepOnClose(false);

        // A crash left a piece; the next copy appends after it.
        folder.Write(JournalFileName, whole + "RESULT\tSquadPlayers.txt\tSquad\t2\tBo");
        RecordingJournal next;
        next.SetPath(folder.File(JournalFileName));
        next.RecordResult(Result("Squad", "Dee", 4, "13/12/2026", "8:1"));
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(next.Path());
        QCOMPARE(unsaved.size(), std::size_t(1));
        QCOMPARE(unsaved[0].Results.size(), std::size_t(2));
        QCOMPARE(unsaved[0].Results[1].Player, std::string("Dee"));
    }

    // The folder is synced after the journal is created and after the team
    // file is replaced, before the journal goes; and after the journal goes.
    void folderSyncOrder()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", SquadBefore);
        auto f = Start();
        QStringList steps;
        durable::DiskFake disk;
        disk.Syncing = [&](const QString& synced) {
            QCOMPARE(QDir(synced).absolutePath(), QDir(folder.Path()).absolutePath());
            steps << QString("sync journal:%1 saved:%2")
                         .arg(QFile::exists(folder.File(JournalFileName)))
                         .arg(ResultsOn(folder.Read("SquadPlayers.txt"), "Ann"));
        };
        disk.Appending = [&](const QString&, const std::string& bytes) {
            QStringList records; // the records of one append
            for (const QByteArray& line : QByteArray::fromStdString(bytes).trimmed().split('\n'))
                records << QString::fromLatin1(line.left(line.indexOf('\t')));
            steps << records.join('+');
        };
        f->StartGymTestClick();
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        f->Run.Running = false; // saved after the run
        f->SaveClick();
        disk.Syncing = nullptr;
        disk.Appending = nullptr;
        QCOMPARE(steps, QStringList({"sync journal:1 saved:0", "START", "RESULT", "SAVINGLINES+SAVING",
                                     "sync journal:1 saved:1", "REPLACED", "sync journal:0 saved:1"}));
    }

    // A save killed after its file was replaced and before that was
    // confirmed, then the file changed before the next start: by the save
    // of an older journal offered first, or by a line a text editor added.
    // The save that reached its file is never done again.
    void saveKilledAfterItsRenameThenFileChanged()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process");
#else
        {
            // A crash left Ann's result; Cancel at the offer, then the run.
            testsupport::ProgramFolder folder;
            folder.Write("SquadPlayers.txt", SquadBefore);
            RecordingJournal journal;
            journal.SetPath(folder.File(JournalFileName));
            journal.RecordStart("SquadPlayers.txt", "Squad");
            journal.RecordResult(Result("Squad", "Ann", 1, "13/12/2026", "5:1"));
            QVERIFY(KilledChild("cancelThenSave", folder.Path(), 0, "before REPLACED"));
            QCOMPARE(folder.Read("SquadPlayers.txt"), SquadSaved(false));
            msgbox::ClearHistory();
            msgbox::ScriptAnswers({msgbox::Answer::Yes, msgbox::Answer::Yes});
            {
                auto f = Start();
            }
            QCOMPARE(folder.Read("SquadPlayers.txt"), SquadSaved(true));
            QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
        }
        {
            // The coach adds a line in a text editor before the next start.
            testsupport::ProgramFolder folder;
            folder.Write("SquadPlayers.txt", SquadBefore);
            QVERIFY(KilledChild("runAndSave", folder.Path(), 0, "before REPLACED"));
            const QByteArray edited = folder.Read("SquadPlayers.txt") + "* Bob ran in new shoes\r\n";
            folder.Write("SquadPlayers.txt", edited);
            msgbox::ClearHistory();
            msgbox::ScriptAnswers({msgbox::Answer::Yes});
            {
                auto f = Start();
                QVERIFY(msgbox::History().empty()); // nothing left to offer
            }
            QCOMPARE(folder.Read("SquadPlayers.txt"), edited);
            QVERIFY(edited.startsWith(SquadSaved(false)));
            QVERIFY(QDir(folder.Path()).entryList({"Recording journal*"}).isEmpty());
        }
#endif
    }

    // A copy killed between making its lock file and writing it leaves an
    // empty lock: the next start takes it over and offers the journal a
    // crash left. So does any lock file whose holder is gone, whatever it
    // says.
    void leftLockIsTakenOver()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills a child process");
#else
        const QByteArray offered =
            PlayersFile("Squad", {"Ann, 7, 52,  13/12/2026, 5:1 100 20.00", "Bob, 8, 60,  13/12/2026, 6:2 100 20.00",
                                  "Cy, 9, 70,  14/12/2026, 4:4 100 20.00"});
        const QByteArray thisHost = QSysInfo::machineHostName().toUtf8();
        const QList<QByteArray> leftLocks{"", "\n\n", "not a lock file",
                                          "999999999\nkorvalindesset\n" + thisHost + "\n"};
        for (int left = -1; left < int(leftLocks.size()); ++left) {
            testsupport::ProgramFolder folder;
            LeaveJournal(folder);
            if (left < 0) {
                QVERIFY(KilledChild("start", folder.Path(), 0, "lock created"));
                QCOMPARE(folder.Read(FolderLockFileName), QByteArray());
            } else {
                folder.Write(FolderLockFileName, leftLocks[left]);
            }
            msgbox::ClearHistory();
            msgbox::ScriptAnswers({msgbox::Answer::Yes, msgbox::Answer::Yes, msgbox::Answer::Yes});
            {
                auto f = Start();
                QVERIFY2(!f->StartupFailed(), qPrintable(QString("left lock %1").arg(left)));
                QCOMPARE(msgbox::History().size(), std::size_t(3));
            }
            QCOMPARE(folder.Read("SquadPlayers.txt"), offered);
            QVERIFY(!QFile::exists(folder.File(FolderLockFileName)));
        }
#endif
    }

    // A copy that cannot make the lock file (a full disk) runs to show the
    // teams, but offers no journal and records nothing: Start says why, and
    // is the way to try again; once the lock is had, the journal a crash
    // left is offered and the run recorded.
    void noLockNoRecording()
    {
        testsupport::ProgramFolder folder;
        LeaveJournal(folder);
        const QByteArray journal = folder.Read(JournalFileName);
        auto lock = std::make_unique<FolderLockFake>();
        lock->RefuseFile = true;
        auto f = Start();
        QVERIFY(!f->StartupFailed());
        QVERIFY(msgbox::History().empty());
        f->StartGymTestClick();
        QVERIFY(!f->Run.Running);
        QCOMPARE(BoxTexts(), QStringList({"Error: No results can be recorded: this copy could not lock the program "
                                          "folder against a second copy.\r" +
                                          QDir::toNativeSeparators(folder.File(FolderLockFileName)) + ": " +
                                          QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                                          "\rMake room on the disk (or let the folder be written to) and press "
                                          "Start again."}));
        QCOMPARE(folder.Read(JournalFileName), journal);

        lock.reset(); // space again
        msgbox::ClearHistory();
        msgbox::ScriptAnswers({msgbox::Answer::Cancel, msgbox::Answer::Cancel, msgbox::Answer::Cancel});
        f->StartGymTestClick();
        QCOMPARE(msgbox::History().size(), std::size_t(3)); // the three groups offered, kept
        QVERIFY(f->Run.Running);
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(folder.File(JournalFileName));
        QCOMPARE(unsaved.size(), std::size_t(1));
        QCOMPARE(unsaved[0].Results.size(), std::size_t(1));
        f->Run.Running = false;
    }

    // The temporary file of a save a crash cut short goes at the next start;
    // the coach's own files, whatever their names, stay, and so does a
    // leftover of an older version, which cannot be told from them.
    void staleTemporaries()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", SquadBefore);
        folder.Write("LynxPlayers.txt.kv-save-rOrASo", "half");
        folder.Write("SquadPlayers.txt.kv-save-a1b2c3", "half");
        const QStringList coachFiles{"SquadPlayers.txt.Backup",  "SquadPlayers.txt.141226",  "SquadPlayers.txt.bak123",
                                     "Training plan.txt.Draft2", "notes.txt.v2bkup",         "notes.txt.backup",
                                     "SquadPlayers.txt.VQUDSQ",  "SquadPlayers.txt.kv-save", "old.txt.kv-save-abc"};
        for (const QString& name : coachFiles)
            folder.Write(name, "mine");
        auto f = Start();
        QVERIFY(!QFile::exists(folder.File("LynxPlayers.txt.kv-save-rOrASo")));
        QVERIFY(!QFile::exists(folder.File("SquadPlayers.txt.kv-save-a1b2c3")));
        for (const QString& name : coachFiles)
            QVERIFY2(folder.Read(name) == "mine", qPrintable(name));
        QCOMPARE(folder.Read("SquadPlayers.txt"), SquadBefore);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--scenario")
        return RunScenario(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toInt());
    TestJournalKills test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_journal_kills.moc"
