// Which folder the program works in, the shipped scripts put into the
// coach's folder and the older shipped copies taken out without ever
// touching a file the coach changed, where each data file is read from, and
// the small file of the coach's last choices.

#include "platform/coach_settings.h"
#include "platform/errors.h"
#include "platform/program_folder.h"
#include "platform/window_places.h"
#include "support/file_bytes.h"

#include <QCryptographicHash>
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

    // A fresh folder gets the shipped scripts only: the sounds, pictures and
    // documents are read where they were installed.
    void firstStartCopiesOnlyTheScripts()
    {
        Folders f;
        f.Ship("Beep.wav", QByteArray("RIFF\0\1\2", 7));
        f.Ship("ReadMe.txt", "read me\r\n");
        f.Ship("Standard Beeptest Script.txt", "Standard\r\n");
        f.Ship("IRTL1 script.TXT", "IRTL1\r\n");
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Added, (QStringList{"IRTL1 script.TXT", "Standard Beeptest Script.txt"}));
        QVERIFY(outcome.Refreshed.isEmpty() && outcome.Kept.isEmpty() && outcome.Removed.isEmpty());
        QCOMPARE(f.CoachFile("Standard Beeptest Script.txt"), QByteArray("Standard\r\n"));
        QCOMPARE(QDir(f.Coach).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{ManifestName, "IRTL1 script.TXT", "Standard Beeptest Script.txt"}));
        QCOMPARE(Read(f.Coach + ManifestName).count('\n'), 2);
        // Nothing to do the second time.
        const SeedOutcome again = f.Seed();
        QVERIFY(again.Added.isEmpty() && again.Refreshed.isEmpty() && again.Kept.isEmpty() && again.Removed.isEmpty());
    }

    // A newer shipped script replaces the coach's copy only where the coach
    // never changed it; a deleted one comes back.
    void newerScriptsRefreshOnlyWhatTheCoachLeftAlone()
    {
        Folders f;
        f.Ship("IRTL1 Script.txt", "v1\r\n");
        f.Ship("IRTL2 Script.txt", "two v1\r\n");
        f.Ship("Published Table Script.txt", "table\r\n");
        f.Seed();
        Write(f.Coach + "IRTL1 Script.txt", "v1 with the coach's own rests\r\n");
        QFile::remove(f.Coach + "Published Table Script.txt");
        f.Ship("IRTL1 Script.txt", "v2\r\n");
        f.Ship("IRTL2 Script.txt", "two v2\r\n");
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Added, QStringList{"Published Table Script.txt"});
        QCOMPARE(outcome.Refreshed, QStringList{"IRTL2 Script.txt"});
        QCOMPARE(outcome.Kept, QStringList{"IRTL1 Script.txt"});
        QCOMPARE(f.CoachFile("IRTL1 Script.txt"), QByteArray("v1 with the coach's own rests\r\n"));
        QCOMPARE(f.CoachFile("IRTL2 Script.txt"), QByteArray("two v2\r\n"));
        QCOMPARE(f.CoachFile("Published Table Script.txt"), QByteArray("table\r\n"));
        // The coach's change stays the coach's through every later release.
        f.Ship("IRTL1 Script.txt", "v3\r\n");
        QCOMPARE(f.Seed().Kept, QStringList{"IRTL1 Script.txt"});
        QCOMPARE(f.CoachFile("IRTL1 Script.txt"), QByteArray("v1 with the coach's own rests\r\n"));
    }

    // Scripts there before any manifest: one equal to the shipped script is
    // recorded as shipped, one that differs is the coach's. Other files
    // without a record are the coach's too, even when equal to a shipped one.
    void filesOfUnknownOriginAreKept()
    {
        Folders f;
        f.Ship("IRTL1 Script.txt", "v1\r\n");
        f.Ship("Standard Beeptest Script.txt", "Standard\r\n");
        f.Ship("Beep.wav", "beep");
        Write(f.Coach + "IRTL1 Script.txt", "v1\r\n");
        Write(f.Coach + "Standard Beeptest Script.txt", "Our club's standard\r\n");
        Write(f.Coach + "Beep.wav", "beep");
        const SeedOutcome outcome = f.Seed();
        QVERIFY(outcome.Added.isEmpty() && outcome.Removed.isEmpty());
        QCOMPARE(outcome.Kept, QStringList{"Standard Beeptest Script.txt"});
        QCOMPARE(f.CoachFile("Standard Beeptest Script.txt"), QByteArray("Our club's standard\r\n"));
        QCOMPARE(f.CoachFile("Beep.wav"), QByteArray("beep"));
        f.Ship("IRTL1 Script.txt", "v2\r\n");
        QCOMPARE(f.Seed().Refreshed, QStringList{"IRTL1 Script.txt"});
    }

    // A folder an older version filled with every shipped file: those the
    // coach never changed go (checked against the recorded checksum, or the
    // shipped file's now), changed ones stay, the scripts stay, and the
    // manifest forgets all but the scripts, so it happens once.
    void anOlderFilledFolderIsTidiedOnce()
    {
        Folders f;
        const QByteArray beepV1 = "beep v1";
        const QByteArray readMe = "read me\r\n";
        f.Ship("Beep.wav", "beep v2");
        f.Ship("ReadMe.txt", readMe);
        f.Ship("Logo.bmp", "logo");
        f.Ship("Beep3.wav", "stage beep");
        f.Ship("Standard Beeptest Script.txt", "Standard\r\n");
        const auto line = [](const QByteArray& bytes, const QByteArray& name) {
            return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + " " + name + "\n";
        };
        Write(f.Coach + "Beep.wav", beepV1);            // as an older release put it
        Write(f.Coach + "ReadMe.txt", readMe);          // recorded with another sum, equal to today's
        Write(f.Coach + "Logo.bmp", "our club's logo"); // the coach's own
        Write(f.Coach + "Standard Beeptest Script.txt", "Standard\r\n");
        Write(f.Coach + "LionsPlayers.txt", "TEAM = Lions\r\n"); // never shipped
        Write(f.Coach + ManifestName, line(beepV1, "Beep.wav") + line("old read me", "ReadMe.txt") +
                                          line("logo", "Logo.bmp") + line("stage beep", "Beep3.wav") +
                                          line("Standard\r\n", "Standard Beeptest Script.txt") +
                                          line("x", "../LionsPlayers.txt") + line("x", "Gone.wav"));
        Write(f.Root.path() + "/home/LionsPlayers.txt", "x"); // outside the folder: never touched
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Removed, (QStringList{"Beep.wav", "ReadMe.txt"}));
        QCOMPARE(outcome.Kept, QStringList{"Logo.bmp"});
        QCOMPARE(QDir(f.Coach).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{ManifestName, "LionsPlayers.txt", "Logo.bmp", "Standard Beeptest Script.txt"}));
        QCOMPARE(f.CoachFile("Logo.bmp"), QByteArray("our club's logo"));
        QCOMPARE(Read(f.Root.path() + "/home/LionsPlayers.txt"), QByteArray("x"));
        QCOMPARE(Read(f.Coach + ManifestName), line("Standard\r\n", "Standard Beeptest Script.txt"));
        // Once: the coach's logo is never looked at again, nor a file the
        // coach later puts there under a shipped name.
        Write(f.Coach + "Beep.wav", "beep v2");
        const SeedOutcome again = f.Seed();
        QVERIFY(again.Removed.isEmpty() && again.Kept.isEmpty());
        QCOMPARE(f.CoachFile("Beep.wav"), QByteArray("beep v2"));
    }

    // A damaged manifest, or something other than a file in a shipped
    // script's place, costs nothing of the coach's.
    void damageIsHarmless()
    {
        Folders f;
        f.Ship("IRTL1 Script.txt", "v1");
        f.Ship("IRTL2 Script.txt", "two");
        f.Seed();
        Write(f.Coach + "IRTL1 Script.txt", "the coach's notes");
        Write(f.Coach + ManifestName, QByteArray("\xff\xfe garbage\nnot a checksum line\n"));
        QFile::remove(f.Coach + "IRTL2 Script.txt");
        QVERIFY(QDir().mkpath(f.Coach + "IRTL2 Script.txt"));
        f.Ship("IRTL1 Script.txt", "v2");
        const SeedOutcome outcome = f.Seed();
        QCOMPARE(outcome.Kept, (QStringList{"IRTL1 Script.txt", "IRTL2 Script.txt"}));
        QCOMPARE(f.CoachFile("IRTL1 Script.txt"), QByteArray("the coach's notes"));
        QVERIFY(QFileInfo(f.Coach + "IRTL2 Script.txt").isDir());
    }

    // Each data file is read from the coach's folder when a file of its
    // name (in any case) stood there, else from the shipped folder; without
    // a shipped folder, always from the program folder.
    void dataFilesComeFromTheCoachFirst()
    {
        Folders f;
        f.Ship("Beep.wav", "shipped");
        f.Ship("Beep3.wav", "shipped");
        Write(f.Coach + "beep.WAV", "the coach's");
        const DataFiles data(f.Coach, f.Shipped);
        QCOMPARE(data.Path("Beep.wav"), f.Coach + "beep.WAV");
        QCOMPARE(data.FolderOf("beep.wav"), f.Coach);
        QCOMPARE(data.Path("Beep3.wav"), f.Shipped + "Beep3.wav");
        QCOMPARE(data.Path("Missing.wav"), f.Shipped + "Missing.wav");
        QCOMPARE(data.Folders(), (QStringList{f.Coach, f.Shipped}));
        const DataFiles own(f.Coach, QString());
        QCOMPARE(own.Path("Beep3.wav"), f.Coach + "Beep3.wav");
        QCOMPARE(own.Folders(), QStringList{f.Coach});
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

    // Each window's place is kept beside the others'; a damaged line is no
    // place at all, never a wrong one.
    void windowPlacesRoundTrip()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        QVERIFY(ReadWindowPlace(folder, MainWindowPlace).isEmpty());
        const QByteArray main("\x01\xd9\xd0\xcb\x00\x03 main=\n", 12);
        QVERIFY(WriteWindowPlace(folder, MainWindowPlace, main));
        QVERIFY(WriteWindowPlace(folder, StatisticsWindowPlace, "statistics"));
        QCOMPARE(ReadWindowPlace(folder, MainWindowPlace), main);
        QCOMPARE(ReadWindowPlace(folder, StatisticsWindowPlace), QByteArray("statistics"));
        Write(folder + WindowPlacesFileName, "MainWindow=not base64!\nStatisticsWindow=\n=AAAA\n");
        QVERIFY(ReadWindowPlace(folder, MainWindowPlace).isEmpty());
        QVERIFY(ReadWindowPlace(folder, StatisticsWindowPlace).isEmpty());
        QVERIFY(!WriteWindowPlace(folder + "missing/", MainWindowPlace, main));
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
