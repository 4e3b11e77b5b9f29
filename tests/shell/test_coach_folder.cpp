// The coach's folder seen from the window: an installed program keeps only
// the coach's files there and reads its own where they were installed, a
// coach's own sound or picture taking the shipped one's place; the program
// starts with the script and team used last, and a save says in the window
// how many results went into which file.

#include "platform/coach_settings.h"
#include "platform/window_places.h"
#include "shell/coach_messages.h"
#include "teams/teams_fixture.h"

#include <QDir>
#include <QStatusBar>

namespace {

// The suffixes of the shipped sounds, pictures, clips and documents.
bool IsShippedKind(const QString& name)
{
    for (const char* suffix : {".wav", ".bmp", ".avi", ".pdf", ".png"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return name == "ReadMe.txt";
}

QStringList Played(const SoundRecorder& sounds)
{
    QStringList paths;
    for (const SoundEvent& event : sounds.Events)
        if (event.What == SoundEvent::Played)
            paths << event.Path;
    return paths;
}

} // namespace

using namespace teamstest;

class TestCoachFolder : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    // A fresh home: the folder gets the shipped scripts and the coach's own
    // files, never a shipped sound, picture, clip or document; those are
    // read, the help shown and the glyphs drawn, from the share folder.
    void anInstalledProgramKeepsOnlyTheCoachsFilesInTheFolder()
    {
        testsupport::InstalledFolders folders;
        auto f = Start();
        QVERIFY(f->StartupDone());
        QVERIFY(msgbox::History().empty());
        const QStringList held = QDir(folders.Coach()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : held)
            QVERIFY2(!IsShippedKind(name), qPrintable(name + " was put into the coach's folder"));
        for (const char* script :
             {"Standard Beeptest Script.txt", "Published Table Script.txt", "IRTL1 Script.txt", "IRTL2 Script.txt"})
            QVERIFY2(held.contains(script), script);
        QCOMPARE(f->ScriptFileCombo->currentData().toString(), QString("Standard Beeptest Script"));
        QVERIFY(!f->PlayerButtons[0]->Glyph().isNull());
        f->Contents1Click();
        QCOMPARE(testsupport::Opener().Requests, std::vector<QString>{folders.Shipped() + "BeepTestHelpFile.pdf"});
    }

    // A coach's own lap beep (named in any case) is the one played; the stage
    // beep the coach did not replace is the shipped one.
    void theCoachsOwnBeepIsPlayed()
    {
        testsupport::InstalledFolders folders;
        QFile::copy(folders.Shipped() + "Beep3.wav", folders.Coach() + "Beep.wav"); // a louder beep of the coach's
        auto f = Start();
        QVERIFY(f->StartupDone());
        f.sounds->Clear();
        f->PlayCue(f->MediaPlayer1, "beep.wav");
        f->PlayCue(f->MediaPlayer1, "beep3.wav");
        QCOMPARE(Played(*f.sounds), (QStringList{folders.Coach() + "Beep.wav", folders.Shipped() + "beep3.wav"}));
        QVERIFY(QFile::exists(folders.Coach() + "Beep.wav"));
        QVERIFY(!QFile::exists(folders.Coach() + "Beep3.wav"));
    }

    // A shipped file missing from both places stops start-up with a message
    // naming both folders; the coach's own copy of it is enough.
    void theRequiredFilesAreLookedForInBothFolders()
    {
        testsupport::InstalledFolders folders;
        QFile::rename(folders.Shipped() + "Beep3.wav", folders.Shipped() + "Beep3.wav.gone");
        QFile::remove(folders.Shipped() + "ReadMe.txt");
        folders.WriteToCoach("ReadMe.txt", "our own notes\r\n");
        {
            auto f = Start();
            QVERIFY(f->StartupFailed());
            QCOMPARE(msgbox::History().size(), std::size_t(1));
            const QString text = msgbox::History()[0].Text;
            QCOMPARE(text, MissingDataFilesText({folders.Coach(), folders.Shipped()}, {"Beep3.wav"}));
            QVERIFY(text.contains(QDir::toNativeSeparators(folders.Coach()) + "\r" +
                                  QDir::toNativeSeparators(folders.Shipped())));
        }
        testsupport::QuietPlatform();
        QFile::rename(folders.Shipped() + "Beep3.wav.gone", folders.Coach() + "Beep3.wav");
        auto f = Start();
        QVERIFY(f->StartupDone());
        QVERIFY(msgbox::History().empty());
    }

    // The main window comes back at the size and place it was closed at,
    // maximised or not; a copy that did not start keeps nothing.
    void theWindowComesBackWhereItWasLeft()
    {
        testsupport::ProgramFolder folder;
        {
            auto f = Start();
            QVERIFY(!f->RestoreWindowPlace());
            f->setGeometry(120, 90, 900, 640);
            f->FormClose();
        }
        QVERIFY(!ReadWindowPlace(folder.Path(), MainWindowPlace).isEmpty());
        auto f = Start();
        QVERIFY(f->RestoreWindowPlace());
        QCOMPARE(f->geometry(), QRect(120, 90, 900, 640));
        QVERIFY(!f->isMaximized());

        const QByteArray kept = ReadWindowPlace(folder.Path(), MainWindowPlace);
        folder.Remove("Standard Beeptest Script.txt");
        testsupport::QuietPlatform();
        auto failed = Start();
        QVERIFY(failed->StartupFailed());
        failed->setGeometry(0, 0, 300, 200);
        failed->FormClose();
        QCOMPARE(ReadWindowPlace(folder.Path(), MainWindowPlace), kept);
    }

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
