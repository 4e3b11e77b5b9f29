// The coach's folder seen from the window: the program starts with the
// script and team used last, and a save says in the window how many results
// went into which file.

#include "platform/coach_settings.h"
#include "shell/coach_messages.h"
#include "teams/teams_fixture.h"

#include <QDir>
#include <QStatusBar>

using namespace teamstest;

class TestCoachFolder : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void startsWithTheScriptAndTeamUsedLast()
    {
        testsupport::ProgramFolder folder;
        folder.Write("LionsPlayers.txt", PlayersFile("Lions", {"Leo, 1, 60"}));
        folder.Write("TigersPlayers.txt", PlayersFile("Tigers", {"Tia, 2, 55"}));
        folder.Write("Juniors Script.txt", "Juniors\r\nLAPDISTANCE = 15\r\n");
        {
            auto f = Start();
            QCOMPARE(f->TeamCombo->currentText(), QString("Lions"));
            f->ScriptFileCombo->setCurrentIndex(f->ScriptFileCombo->findData("Juniors Script"));
            emit f->ScriptFileCombo->activated(f->ScriptFileCombo->currentIndex());
            f->TeamCombo->setCurrentIndex(1);
            f->TeamComboChange();
            const CoachSettings saved = ReadCoachSettings(folder.Path());
            QCOMPARE(saved.Script, QString("Juniors Script.txt"));
            QCOMPARE(saved.Team, QString("TigersPlayers.txt"));
        }
        auto f = Start();
        QCOMPARE(f->ScriptFileCombo->currentText(), QString("Juniors Script"));
        QCOMPARE(f->windowTitle(), QString("Korvalindesset  15 metres   Version 4.0"));
        QCOMPARE(f->Settings.LapDistance, 15.0f);
        QCOMPARE(f->TeamCombo->currentText(), QString("Tigers"));
        QCOMPARE(ShownPlayers(*f), QStringList{"Tia"});
        QVERIFY(msgbox::History().empty());
    }

    // Choices that name files no longer there, or a damaged settings file,
    // leave the usual start: the standard script and the first team.
    void lastChoicesGoneMeanTheUsualStart_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("files gone") << QByteArray("Script=Gone Script.txt\nTeam=GonePlayers.txt\n");
        QTest::newRow("damaged") << QByteArray("\xff\x00\x01Team", 6);
    }
    void lastChoicesGoneMeanTheUsualStart()
    {
        QFETCH(QByteArray, settings);
        testsupport::ProgramFolder folder;
        folder.Write("LionsPlayers.txt", PlayersFile("Lions", {"Leo, 1, 60"}));
        folder.Write("TigersPlayers.txt", PlayersFile("Tigers", {"Tia, 2, 55"}));
        folder.Write(CoachSettingsFileName, settings);
        auto f = Start();
        QVERIFY(f->StartupDone());
        QCOMPARE(f->ScriptFileCombo->currentData().toString(), QString("Standard Beeptest Script"));
        QCOMPARE(f->TeamCombo->currentText(), QString("Lions"));
        QVERIFY(msgbox::History().empty());
    }

    void saveResultsSaysWhatWentWhere()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}));
        auto f = Start();
        RecordOn(*f, 1, 5, 1, 34, 33.0f);
        RecordOn(*f, 3, 6, 2, 40, 35.0f);
        f.clock->SetLocalTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 30)));
        f->SaveClick();
        const QString path = QDir::toNativeSeparators(folder.File("SquadPlayers.txt"));
        const QString shown = f->statusBar()->currentMessage();
        QCOMPARE(shown, ResultsSavedText(2, folder.File("SquadPlayers.txt"), QTime(14, 5, 30)));
        QVERIFY(shown.contains("2 results to " + path));
        QVERIFY(msgbox::History().empty()); // nothing to click away

        // Saving again writes nothing new, and says so.
        f->SaveClick();
        QVERIFY2(f->statusBar()->currentMessage().startsWith("No new results to save"),
                 qPrintable(f->statusBar()->currentMessage()));
        RecordOn(*f, 2, 4, 3, 30, 31.0f);
        f->SaveClick();
        QVERIFY(f->statusBar()->currentMessage().endsWith(": 1 result to " + path));
    }
};

QTEST_MAIN(TestCoachFolder)
#include "test_coach_folder.moc"
