// A players file that is a link is listed with a warning but never used as a
// team: nothing is read from it, and saving never writes through it to the
// file it points to, wherever that lies.

#include "platform/errors.h"
#include "support/file_bytes.h"
#include "teams/team_names.h"
#include "teams_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace teamstest;

namespace {

const QByteArray OutsideContent = PlayersFile("Outside", {"Olga, 1, 60"});

struct LinkedFolder {
    testsupport::ProgramFolder folder;
    QString outside;
    LinkedFolder()
    {
        folder.Write("TigersPlayers.txt", PlayersFile("Tigers", {"Ann Smith, 7, 52"}));
        outside = QDir(folder.Path()).absoluteFilePath("../OutsidePlayers.txt");
        WriteBytes(outside, OutsideContent);
    }
    bool Link() const { return QFile::link(outside, folder.File("AAA LinkPlayers.txt")); }
    QByteArray Outside() const { return ReadBytes(outside); }
};

} // namespace

class TestLinkedTeam : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void listedWithAWarningAndNeverRead()
    {
        LinkedFolder lf;
        if (!lf.Link())
            QSKIP("no symbolic links here");
        auto f = Start();
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"AAA Link", "Tigers", "Add New Team"}));
        const QString warning = QString("Korvalindesset: ") + PlayersFileLinkWarning + "\n" +
                                QDir::toNativeSeparators(lf.folder.File("AAA LinkPlayers.txt"));
        QCOMPARE(BoxTexts(), QStringList({warning}));
        QVERIFY(ShownPlayers(*f).isEmpty());
        QVERIFY(ReadBytes(lf.folder.File("test.txt"))
                    .contains(QByteArray("AAA LinkPlayers.txt\r\n") + PlayersFileLinkWarning + "\r\n"));

        // The other team loads as ever.
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        QCOMPARE(ShownPlayers(*f), QStringList({"Ann Smith"}));
    }

    // Results recorded on the roster shown are never saved into the linked
    // file, nor is the editor's rewrite; deleting the team removes the link
    // only.
    void neverWrittenThrough()
    {
        LinkedFolder lf;
        if (!lf.Link())
            QSKIP("no symbolic links here");
        auto f = Start();
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        RecordOn(*f, 1, 5, 2, 30, 40.0f);
        // The list now shows the link; the results still belong to the file
        // the roster was read from, and that file turned into a link is
        // refused at the save just the same.
        f->TeamCombo->setCurrentIndex(0);
        msgbox::ClearHistory();
        const QString tigers = lf.folder.File("TigersPlayers.txt");
        QVERIFY(QFile::remove(tigers));
        QVERIFY(QFile::link(lf.outside, tigers));
        QVERIFY_THROWS_EXCEPTION(IoError, f->UpdatePlayersScores());
        QVERIFY(f->Roster.ScoresUnsaved);
        QCOMPARE(lf.Outside(), OutsideContent);
        QVERIFY(QFile::remove(tigers));
        lf.folder.Write("TigersPlayers.txt", PlayersFile("Tigers", {"Ann Smith, 7, 52"}));

        QVERIFY_THROWS_EXCEPTION(IoError, f->PlayersForm->InitialisePlayersForm());
        QCOMPARE(lf.Outside(), OutsideContent);

        if (f->Run.Running)
            f->StartGymTestClick(); // the bin works only between runs
        msgbox::ScriptAnswers({msgbox::Answer::Yes});
        f->DeleteTeamButtonClick();
        QVERIFY(!QFileInfo(lf.folder.File("AAA LinkPlayers.txt")).isSymLink());
        const QStringList aside = QDir(lf.folder.File("Deleted teams")).entryList(QDir::System | QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo(lf.folder.File("Deleted teams/" + aside[0])).isSymLink());
        QCOMPARE(lf.Outside(), OutsideContent);
        // The results recorded for Tigers did not go with the deleted team.
        QVERIFY(f->Roster.ScoresUnsaved);
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Tigers", "Add New Team"}));
    }
};

QTEST_MAIN(TestLinkedTeam)
#include "test_linked_team.moc"
