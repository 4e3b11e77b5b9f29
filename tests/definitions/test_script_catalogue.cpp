// The script list, the classification of a script and the caption.

#include "definitions/script_catalogue.h"
#include "platform/locale_facts.h"
#include "support/file_bytes.h"

#include <QtTest>

namespace {

void Touch(const QString& path)
{
    // Only the name of the file matters to the listing, so any small script content will do.
    WriteBytes(path, "LAPDISTANCE = 20\r\n");
}

QStringList ToList(const std::vector<QString>& entries)
{
    return QStringList(entries.begin(), entries.end());
}

} // namespace

class TestScriptCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Puts back the default locale before each test, so the decimal-comma caption row cannot
    // affect later tests.
    void init() { environment::SetLocale(environment::LocaleFacts{}); }
    void listsScriptsSortedAndLogsEveryTxtEntry();
    void selectsTheStandardScriptIgnoringCase_data();
    void selectsTheStandardScriptIgnoringCase();
    void sortedPosition();
    void findsAScriptWhoseExtensionHasAnotherCase();
    void classification_data();
    void classification();
    void caption_data();
    void caption();
};

void TestScriptCatalogue::listsScriptsSortedAndLogsEveryTxtEntry()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // Names of mixed case test the filter: ReadMe.txt and test.txt are .txt files without "script"
    // in the name, and zeta script.doc has the wrong extension.
    for (const char* name :
         {"Standard Beeptest Script.txt", "IRTL1 Script.txt", "U16 ScriptPlayers.txt", "ReadMe.txt", "beta script.txt",
          "Alpha SCRIPT.txt", "zeta script.doc", "Scripted notes.TXT", "test.txt"})
        Touch(folder + name);
    QVERIFY(QDir(folder).mkdir("Old Scripts.txt")); // folders are listed too

    DiagnosticLog log;
    LogOpen(log, folder + "test.txt");
    const std::vector<QString> entries = ListScripts(log, folder);
    LogClose(log);

    // Entries lose their extension of any case and are sorted without regard to case; the folder
    // named like a .txt file is listed as well.
    QCOMPARE(ToList(entries), (QStringList{"Alpha SCRIPT", "beta script", "IRTL1 Script", "Old Scripts",
                                           "Scripted notes", "Standard Beeptest Script", "U16 ScriptPlayers"}));
    QCOMPARE(StandardScriptIndex(entries), 5);

    // Every line ends in CRLF, so splitting on LF leaves an empty last piece and a CR at the end
    // of each line.
    QByteArrayList logged = ReadBytes(folder + "test.txt").split('\n');
    QCOMPARE(logged.takeLast(), QByteArray());
    for (QByteArray& line : logged) {
        QVERIFY(line.endsWith('\r'));
        line.chop(1);
    }
    // The test does not rely on the logged order, so it sorts the lines by bytes, which puts the
    // lower-case "beta" and "test" after the upper-case names.
    std::sort(logged.begin(), logged.end());
    // The log holds every .txt entry, including the ones left out of the list, the folder and the
    // log file itself.
    QCOMPARE(logged, (QByteArrayList{"Alpha SCRIPT.txt", "IRTL1 Script.txt", "Old Scripts.txt", "ReadMe.txt",
                                     "Scripted notes.TXT", "Standard Beeptest Script.txt", "U16 ScriptPlayers.txt",
                                     "beta script.txt", "test.txt"}));
}

void TestScriptCatalogue::selectsTheStandardScriptIgnoringCase_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    QTest::newRow("shipped scripts") << QStringList{"Standard Beeptest Script.txt", "IRTL1 Script.txt",
                                                    "IRTL2 Script.txt"}
                                     << QStringList{"IRTL1 Script", "IRTL2 Script", "Standard Beeptest Script"} << 2;
    // The standard script is found whatever the case of its name.
    QTest::newRow("other case") << QStringList{"STANDARD BEEPTEST SCRIPT.txt", "a script.txt"}
                                << QStringList{"a script", "STANDARD BEEPTEST SCRIPT"} << 1;
    // -1 means that no entry is the standard script, including when there are no entries at all.
    QTest::newRow("none") << QStringList{"Juniors Script.txt"} << QStringList{"Juniors Script"} << -1;
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << -1;
}

void TestScriptCatalogue::selectsTheStandardScriptIgnoringCase()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    QTemporaryDir dir;
    for (const QString& name : files)
        Touch(dir.path() + "/" + name);
    DiagnosticLog log;
    const std::vector<QString> listed = ListScripts(log, dir.path() + "/");
    QCOMPARE(ToList(listed), entries);
    QCOMPARE(StandardScriptIndex(listed), selected);
}

void TestScriptCatalogue::sortedPosition()
{
    const std::vector<QString> sorted{"alpha", "Beta", "gamma"};
    // The position is the one after every entry that compares equal without regard to case, so
    // "ALPHA" goes after "alpha".
    QCOMPARE(SortedEntryPosition(sorted, "ALPHA"), std::size_t(1)); // after an equal entry
    QCOMPARE(SortedEntryPosition(sorted, "b"), std::size_t(1));
    // "BETAMAX" sorts after "Beta" as a longer string with the same start, so it goes before
    // "gamma".
    QCOMPARE(SortedEntryPosition(sorted, "BETAMAX"), std::size_t(2));
    QCOMPARE(SortedEntryPosition(sorted, "Zed"), std::size_t(3));
    QCOMPARE(SortedEntryPosition({}, "x"), std::size_t(0));
}

void TestScriptCatalogue::findsAScriptWhoseExtensionHasAnotherCase()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    Touch(folder + "Relay Script.TXT");
    Touch(folder + "Plain Script.txt");
    // The real file name is returned with the extension as it is on disk.
    QCOMPARE(ScriptFileName(folder, "Relay Script"), QString("Relay Script.TXT"));
    QCOMPARE(ScriptFileName(folder, "Plain Script"), QString("Plain Script.txt"));
    // With no matching file the name falls back to the entry plus ".txt".
    QCOMPARE(ScriptFileName(folder, "Gone Script"), QString("Gone Script.txt"));
}

void TestScriptCatalogue::classification_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("irtl1");
    QTest::addColumn<bool>("irtl2");
    QTest::newRow("standard") << "Standard Beeptest Script" << false << false;
    QTest::newRow("level 1") << "IRTL1 Script" << true << false;
    QTest::newRow("level 2, lower case") << "my irtl2 script" << false << true;
    QTest::newRow("both") << "IRTL1 and IRTL2 Script" << true << true;
    // Classification looks for the text anywhere in the name, without regard to case, so IRTL12
    // counts as IRTL1 and not as IRTL2.
    QTest::newRow("IRTL12 contains IRTL1") << "IRTL12 Script" << true << false;
    QTest::newRow("IRTL alone") << "IRTL Script" << false << false;
}

void TestScriptCatalogue::classification()
{
    QFETCH(QString, entry);
    QFETCH(bool, irtl1);
    QFETCH(bool, irtl2);
    const ScriptKind kind = ClassifyScript(entry);
    QCOMPARE(kind.IRTL1, irtl1);
    QCOMPARE(kind.IRTL2, irtl2);
}

void TestScriptCatalogue::caption_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("caption");
    QTest::newRow("20") << 20.0f << '.' << "Korvalindesset  20 metres   Version 4.0";
    QTest::newRow("15") << 15.0f << '.' << "Korvalindesset  15 metres   Version 4.0";
    QTest::newRow("15.5") << 15.5f << '.' << "Korvalindesset  15.5 metres   Version 4.0";
    // The float nearest 18.288 is widened and printed to 15 significant digits, which shows its
    // stored value; whole values such as 20 have no decimal part.
    QTest::newRow("18.288, its single value")
        << 18.288f << '.' << "Korvalindesset  18.2880001068115 metres   Version 4.0";
    QTest::newRow("decimal comma") << 15.5f << ',' << "Korvalindesset  15,5 metres   Version 4.0";
}

void TestScriptCatalogue::caption()
{
    QFETCH(float, distance);
    QFETCH(char, separator);
    QFETCH(QString, caption);
    environment::LocaleFacts facts;
    // The decimal separator of the caption comes from the locale facts, so each row sets its own.
    facts.DecimalSeparator = separator;
    environment::SetLocale(facts);
    QCOMPARE(ScriptCaption(distance, "Version 4.0"), caption);
}

QTEST_GUILESS_MAIN(TestScriptCatalogue)
#include "test_script_catalogue.moc"
