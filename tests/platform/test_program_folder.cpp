// Which folder the program works in, the shipped files put into the coach's
// folder without ever touching a file the coach changed, and the small file
// of the coach's last choices.

#include "platform/coach_settings.h"
#include "platform/errors.h"
#include "platform/program_folder.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace programfolder;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteBytes(path, bytes);
}

QByteArray Read(const QString& path)
{
    return ReadBytes(path);
}

// A shipped data folder and a coach's folder in a temporary directory.
struct Folders {
    QTemporaryDir Root;
    QString Shipped = Root.path() + "/share/korvalindesset/";
    QString Coach = Root.path() + "/home/Korvalindesset/";

    void Ship(const QString& name, const QByteArray& bytes) const { Write(Shipped + name, bytes); }
    SeedOutcome Seed() const { return SeedProgramFolder(Shipped, Coach); }
    QByteArray CoachFile(const QString& name) const { return Read(Coach + name); }
};

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    // Folders in the rows: @bin the executable's, @data the data folder beside
    // it, @home the home folder, @opt and @env the ones named.
    void choice_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("dataBesideExecutable");
        QTest::addColumn<bool>("installedData");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shipped");
        QTest::newRow("installed: the coach's own folder") << ""
                                                           << "" << false << true << "@home/Korvalindesset/"
                                                           << "@data/";
        QTest::newRow("installed, a folder named by the option") << "@opt"
                                                                 << "" << false << true << "@opt/"
                                                                 << "@data/";
        QTest::newRow("installed, a folder named in the environment") << ""
                                                                      << "@env" << false << true << "@env/"
                                                                      << "@data/";
        QTest::newRow("the option wins over the environment") << "@opt"
                                                              << "@env" << false << true << "@opt/"
                                                              << "@data/";
        QTest::newRow("a folder of its own, as built") << ""
                                                       << "" << true << true << "@bin/"
                                                       << "";
        QTest::newRow("a copied folder without a data folder") << ""
                                                               << "" << true << false << "@bin/"
                                                               << "";
        QTest::newRow("a build started with --folder") << "@opt"
                                                       << "" << true << true << "@opt/"
                                                       << "@data/";
        QTest::newRow("the option names the data folder itself") << "@data"
                                                                 << "" << false << true << "@data/"
                                                                 << "";
        QTest::newRow("nothing anywhere: the executable's folder") << ""
                                                                   << "" << false << false << "@bin/"
                                                                   << "";
        QTest::newRow("a folder named, nothing to fill it from") << "@opt"
                                                                 << "" << false << false << "@opt/"
                                                                 << "";
    }
    void choice()
    {
        QFETCH(QString, option);
        QFETCH(QString, environment);
        QFETCH(bool, dataBesideExecutable);
        QFETCH(bool, installedData);
        QFETCH(QString, folder);
        QFETCH(QString, shipped);
        QTemporaryDir root;
        const auto at = [&root](QString text) {
            for (const char* key : {"@bin", "@data", "@home", "@opt", "@env"})
                text.replace(key, root.path() + "/" + QString(key).mid(1));
            return text;
        };
        QDir().mkpath(at("@bin"));
        if (dataBesideExecutable)
            Write(at("@bin/") + ShippedDataMarker, "shipped");
        if (installedData)
            Write(at("@data/") + ShippedDataMarker, "shipped");
        FolderFacts facts;
        facts.OptionFolder = at(option);
        facts.EnvironmentFolder = at(environment);
        facts.ExecutableFolder = at("@bin/");
        facts.InstalledDataFolder = at("@bin/../data");
        facts.HomeFolder = at("@home");
        const FolderChoice choice = ChooseProgramFolder(facts);
        QCOMPARE(choice.Folder, at(folder));
        QCOMPARE(choice.ShippedFolder, at(shipped));
    }

    void optionFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none") << QStringList{"korvalindesset"} << "";
        QTest::newRow("two words") << QStringList{"korvalindesset", "--folder", "/srv/club"} << "/srv/club";
        QTest::newRow("one word") << QStringList{"korvalindesset", "--folder=/srv/my club"} << "/srv/my club";
        QTest::newRow("among others") << QStringList{"korvalindesset", "-x", "--folder", "a b"} << "a b";
        QTest::newRow("without its folder") << QStringList{"korvalindesset", "--folder"} << "";
        QTest::newRow("the program's own name") << QStringList{"--folder", "x"} << "";
    }
    void optionFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QCOMPARE(OptionFolder(arguments), folder);
    }

    void firstStartPutsEveryShippedFileThere()
    {
        Folders f;
        f.Ship("Beep.wav", QByteArray("RIFF\0\1\2", 7));
        f.Ship("Standard Beeptest Script.txt", "Standard\r\n");
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Added, (QStringList{"Beep.wav", "Standard Beeptest Script.txt"}));
        QVERIFY(outcome.Refreshed.isEmpty() && outcome.Kept.isEmpty());
        QCOMPARE(f.CoachFile("Beep.wav"), QByteArray("RIFF\0\1\2", 7));
        QCOMPARE(f.CoachFile("Standard Beeptest Script.txt"), QByteArray("Standard\r\n"));
        QCOMPARE(Read(f.Coach + ManifestName).count('\n'), 2);
        // Nothing to do the second time.
        const SeedOutcome again = f.Seed();
        QVERIFY(again.Added.isEmpty() && again.Refreshed.isEmpty() && again.Kept.isEmpty());
    }

    // A newer shipped file replaces the coach's copy only where the coach
    // never changed it; a deleted one comes back.
    void newerFilesRefreshOnlyWhatTheCoachLeftAlone()
    {
        Folders f;
        f.Ship("IRTL1 Script.txt", "v1\r\n");
        f.Ship("ReadMe.txt", "read me v1\r\n");
        f.Ship("Beep.wav", "beep");
        f.Seed();
        Write(f.Coach + "IRTL1 Script.txt", "v1 with the coach's own rests\r\n");
        QFile::remove(f.Coach + "Beep.wav");
        f.Ship("IRTL1 Script.txt", "v2\r\n");
        f.Ship("ReadMe.txt", "read me v2\r\n");
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Added, QStringList{"Beep.wav"});
        QCOMPARE(outcome.Refreshed, QStringList{"ReadMe.txt"});
        QCOMPARE(outcome.Kept, QStringList{"IRTL1 Script.txt"});
        QCOMPARE(f.CoachFile("IRTL1 Script.txt"), QByteArray("v1 with the coach's own rests\r\n"));
        QCOMPARE(f.CoachFile("ReadMe.txt"), QByteArray("read me v2\r\n"));
        QCOMPARE(f.CoachFile("Beep.wav"), QByteArray("beep"));
        // The coach's change stays the coach's through every later release.
        f.Ship("IRTL1 Script.txt", "v3\r\n");
        QCOMPARE(f.Seed().Kept, QStringList{"IRTL1 Script.txt"});
        QCOMPARE(f.CoachFile("IRTL1 Script.txt"), QByteArray("v1 with the coach's own rests\r\n"));
    }

    // Files there before any manifest (an older folder): one equal to the
    // shipped file is recorded as shipped, one that differs is the coach's.
    void filesOfUnknownOriginAreKept()
    {
        Folders f;
        f.Ship("ReadMe.txt", "read me v1\r\n");
        f.Ship("Standard Beeptest Script.txt", "Standard\r\n");
        Write(f.Coach + "ReadMe.txt", "read me v1\r\n");
        Write(f.Coach + "Standard Beeptest Script.txt", "Our club's standard\r\n");
        const SeedOutcome outcome = f.Seed();
        QVERIFY(outcome.Added.isEmpty());
        QCOMPARE(outcome.Kept, QStringList{"Standard Beeptest Script.txt"});
        QCOMPARE(f.CoachFile("Standard Beeptest Script.txt"), QByteArray("Our club's standard\r\n"));
        f.Ship("ReadMe.txt", "read me v2\r\n");
        QCOMPARE(f.Seed().Refreshed, QStringList{"ReadMe.txt"});
    }

    // A damaged manifest, or something other than a file in a shipped
    // file's place, costs nothing of the coach's.
    void damageIsHarmless()
    {
        Folders f;
        f.Ship("ReadMe.txt", "v1");
        f.Ship("Beep.wav", "beep");
        f.Seed();
        Write(f.Coach + "ReadMe.txt", "the coach's notes");
        Write(f.Coach + ManifestName, QByteArray("\xff\xfe garbage\nnot a checksum line\n"));
        QFile::remove(f.Coach + "Beep.wav");
        QVERIFY(QDir().mkpath(f.Coach + "Beep.wav"));
        f.Ship("ReadMe.txt", "v2");
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Kept, (QStringList{"Beep.wav", "ReadMe.txt"}));
        QCOMPARE(f.CoachFile("ReadMe.txt"), QByteArray("the coach's notes"));
        QVERIFY(QFileInfo(f.Coach + "Beep.wav").isDir());
    }

    void aFolderThatCannotBeMadeIsAnError()
    {
        Folders f;
        f.Ship("ReadMe.txt", "v1");
        Write(f.Root.path() + "/home", "a file where the home folder should be");
        QVERIFY_THROWS_EXCEPTION(IoError, f.Seed());
    }

    void coachSettingsRoundTrip()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        QCOMPARE(ReadCoachSettings(folder), CoachSettings{}); // none yet
        CoachSettings chosen;
        chosen.Script = QString::fromUtf8("Caf\u00e9 Juniors Script.txt");
        chosen.Team = "TigersPlayers.txt";
        QVERIFY(WriteCoachSettings(folder, chosen));
        QCOMPARE(ReadCoachSettings(folder), chosen);
        QCOMPARE(Read(folder + CoachSettingsFileName),
                 QString::fromUtf8("Script=Caf\u00e9 Juniors Script.txt\nTeam=TigersPlayers.txt\n").toUtf8());
        QVERIFY(!QFileInfo::exists(folder + CoachSettingsFileName + ".tmp"));

        // The count-in, the voice's volume and the gym display's screen,
        // written only once the coach has changed them.
        CoachSettings more = chosen;
        more.CountIn = true;
        more.VoiceVolume = 70;
        more.GymScreen = "HDMI-1";
        QVERIFY(WriteCoachSettings(folder, more));
        QCOMPARE(ReadCoachSettings(folder), more);
        QCOMPARE(Read(folder + CoachSettingsFileName),
                 QString::fromUtf8("Script=Caf\u00e9 Juniors Script.txt\nTeam=TigersPlayers.txt\nCountIn=On\n"
                                   "VoiceVolume=70\nGymScreen=HDMI-1\n")
                     .toUtf8());
        // A volume out of range is taken to its nearest end; words are not one.
        Write(folder + CoachSettingsFileName, "VoiceVolume=250\nCountIn=yes\n");
        QCOMPARE(ReadCoachSettings(folder).VoiceVolume, 100);
        QCOMPARE(ReadCoachSettings(folder).CountIn, false);
        Write(folder + CoachSettingsFileName, "VoiceVolume=loud\n");
        QCOMPARE(ReadCoachSettings(folder).VoiceVolume, 100);
    }

    void brokenCoachSettingsAreHarmless_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("team");
        QTest::newRow("binary") << QByteArray("\0\x01\xff=\xfe\n", 6) << ""
                                << "";
        QTest::newRow("no equals signs") << QByteArray("Script\nTeam\n") << ""
                                         << "";
        QTest::newRow("a path is not a file name")
            << QByteArray("Script=../../etc/passwd\nTeam=LionsPlayers.txt\n") << ""
            << "LionsPlayers.txt";
        QTest::newRow("other lines skipped, blanks trimmed")
            << QByteArray("[Korvalindesset]\r\n Team = LionsPlayers.txt \r\nColour=red\r\n") << ""
            << "LionsPlayers.txt";
    }
    void brokenCoachSettingsAreHarmless()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, script);
        QFETCH(QString, team);
        QTemporaryDir dir;
        Write(dir.path() + "/" + CoachSettingsFileName, content);
        const CoachSettings read = ReadCoachSettings(dir.path() + "/");
        QCOMPARE(read.Script, script);
        QCOMPARE(read.Team, team);
    }

    void unwritableCoachSettingsAreHarmless()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/" + CoachSettingsFileName)); // a folder in its place
        CoachSettings script;
        script.Script = "A Script.txt";
        QVERIFY(!WriteCoachSettings(dir.path() + "/", script));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
