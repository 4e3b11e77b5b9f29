// The keyword table, the defaults and the reader of a script's keyword lines.

#include "definitions/script_reader.h"
#include "platform/errors.h"
#include "support/file_bytes.h"

#include <QtTest>
#include <cmath>

namespace {

// A folder with a log: what the reader wrote can be read back.
struct Scratch {
    QTemporaryDir dir;
    DiagnosticLog log;
    QString Folder() const { return dir.path() + "/"; }
    void Write(const QString& name, const QByteArray& content) const { WriteBytes(Folder() + name, content); }
    void OpenLog() { LogOpen(log, Folder() + "test.txt"); }
    QByteArray LogText()
    {
        LogClose(log);
        return ReadBytes(Folder() + "test.txt");
    }
};

ScriptSettings Defaults()
{
    ScriptSettings settings;
    RestoreScriptDefaults(settings);
    return settings;
}

bool SameSettings(const ScriptSettings& a, const ScriptSettings& b)
{
    for (int i = 0; i < StageCount; ++i) {
        if (a.StageLaps[i] != b.StageLaps[i])
            return false;
        // Bitwise, so an infinity compares equal to itself.
        if (std::memcmp(&a.StageSpeed[i], &b.StageSpeed[i], sizeof(float)) != 0)
            return false;
    }
    return a.LapDistance == b.LapDistance && a.StageBeep == b.StageBeep && a.TeamName == b.TeamName &&
           a.SpeakLevels == b.SpeakLevels && a.SpeakBreaks == b.SpeakBreaks;
}

const QByteArray Prefix("\n\r\n\rReading Script File\r\n");

} // namespace

class TestScriptReader : public QObject {
    Q_OBJECT

private slots:
    void keywordTableSlots();
    void highestMatchingSlotWins();
    void defaultsRestoreLapsSpeedsAndDistanceOnly();
    void keywordLine_data();
    void keywordLine();
    void everyMatchingLineAppliesInFileOrder();
    void missingScriptThrowsAfterTheFirstLogLine();
};

void TestScriptReader::keywordTableSlots()
{
    ScriptSettings settings;
    ScriptKeywordTable table;
    table[50].Keyword = "LEFTOVER";
    BuildScriptKeywordTable(table, settings);

    QStringList expected{"STAGE21LAPS"};
    for (int n = 1; n <= 20; ++n)
        expected << QString("STAGE%1LAPS").arg(n);
    for (int n = 1; n <= 21; ++n)
        expected << QString("STAGE%1SPEED").arg(n);
    expected << "STAGEBEEP"
             << "TEAM"
             << "LAPDISTANCE"
             << "SPEAKLEVELS"
             << "SPEAKBREAKS"
             << "LEVELWARNING";
    while (expected.size() < KeywordSlots)
        expected << "xx";
    for (int slot = 0; slot < KeywordSlots; ++slot)
        QCOMPARE(QString::fromStdString(table[slot].Keyword), expected[slot]);

    QCOMPARE(table[0].TypeLetter, 'I');
    QCOMPARE(std::get<std::int32_t*>(table[0].Target), &settings.StageLaps[21]);
    QCOMPARE(std::get<std::int32_t*>(table[7].Target), &settings.StageLaps[7]);
    QCOMPARE(table[21].TypeLetter, 'R');
    QCOMPARE(std::get<float*>(table[21].Target), &settings.StageSpeed[1]);
    QCOMPARE(std::get<float*>(table[41].Target), &settings.StageSpeed[21]);
    QCOMPARE(std::get<bool*>(table[42].Target), &settings.StageBeep);
    QCOMPARE(table[43].TypeLetter, 'S');
    QCOMPARE(std::get<std::string*>(table[43].Target), &settings.TeamName);
    QCOMPARE(std::get<float*>(table[44].Target), &settings.LapDistance);
    QCOMPARE(std::get<bool*>(table[45].Target), &settings.SpeakLevels);
    QCOMPARE(std::get<bool*>(table[46].Target), &settings.SpeakBreaks);
    QCOMPARE(std::get<bool*>(table[47].Target), &settings.LevelWarning);
    QVERIFY(std::holds_alternative<std::monostate>(table[48].Target));
    QVERIFY(std::holds_alternative<std::monostate>(table[50].Target));
}

void TestScriptReader::highestMatchingSlotWins()
{
    ScriptSettings settings;
    ScriptKeywordTable table;
    BuildScriptKeywordTable(table, settings);
    QCOMPARE(FindScriptKeyword(table, "TEAM"), 43);
    QCOMPARE(FindScriptKeyword(table, "xx"), 50);
    QCOMPARE(FindScriptKeyword(table, "XX"), -1);
    table[46].Keyword = "TEAM";
    QCOMPARE(FindScriptKeyword(table, "TEAM"), 46);
}

void TestScriptReader::defaultsRestoreLapsSpeedsAndDistanceOnly()
{
    ScriptSettings settings;
    settings.StageLaps.fill(1);
    settings.StageSpeed.fill(1.0f);
    settings.LapDistance = 3.0f;
    settings.StageBeep = true;
    settings.TeamName = "U16";
    settings.SpeakLevels = true;
    settings.SpeakBreaks = true;
    settings.LevelWarning = true;
    RestoreScriptDefaults(settings);
    // The voice is the script's own choice: a script without it is silent.
    QVERIFY(!settings.SpeakLevels);
    QVERIFY(!settings.SpeakBreaks);
    QVERIFY(!settings.LevelWarning);
    QCOMPARE(settings.LapDistance, 20.0f);
    QCOMPARE(settings.StageSpeed[1], 8.0f);
    QCOMPARE(settings.StageSpeed[2], 9.0f);
    QCOMPARE(settings.StageSpeed[21], 18.5f);
    QCOMPARE(settings.StageSpeed[0], 8.0f);
    for (int i = 2; i < StageCount; ++i)
        QCOMPARE(settings.StageSpeed[i], 9.0f + 0.5f * float(i - 2));
    const std::array<std::int32_t, StageCount> laps{7,  7,  8,  8,  8,  9,  9,  10, 10, 10, 11,
                                                    11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 15};
    QVERIFY(settings.StageLaps == laps);
    QCOMPARE(settings.StageBeep, true);
    QCOMPARE(settings.TeamName, std::string("U16"));
}

void TestScriptReader::keywordLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("beepBefore");
    QTest::addColumn<QString>("target"); // laps<n>, speed<n>, beep, team, distance, or none
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("logged"); // the Match line, or empty

    auto row = [](const char* name, const char* line, const char* target, const char* value, const char* logged,
                  bool beepBefore = false) {
        QTest::newRow(name) << QByteArray(line) << beepBefore << QString(target) << QString(value)
                            << QByteArray(logged);
    };
    row("lower case", "stage1laps = 8", "laps1", "8", "Match >STAGE1LAPS<>8<><");
    row("no equals sign", "STAGE1LAPS 8", "none", "", "");
    row("text after semicolon", "STAGE1LAPS = 8 ; warm-up", "laps1", "8", "Match >STAGE1LAPS<>8<>WARM-UP<");
    row("decimal comma", "STAGE3SPEED = 9,75", "speed3", "9.75", "Match >STAGE3SPEED<>9<>75<");
    row("decimal comma, comment", "STAGE3SPEED = 8,5 ; juniors", "speed3", "8.5", "Match >STAGE3SPEED<>8<>5<");
    row("comma then blank", "STAGE3SPEED = 9, 75", "speed3", "9", "Match >STAGE3SPEED<>9<>75<");
    row("semicolon is no point", "STAGE3SPEED = 9;75", "speed3", "9", "Match >STAGE3SPEED<>9<>75<");
    row("comma after a point", "STAGE3SPEED = 9.5,75", "speed3", "9.5", "Match >STAGE3SPEED<>9.5<>75<");
    row("comma in a lap count", "STAGE1LAPS = 8,5", "laps1", "8", "Match >STAGE1LAPS<>8<>5<");
    row("comma in the lap distance", "LAPDISTANCE = 22,5", "distance", "22.5", "Match >LAPDISTANCE<>22<>5<");
    row("beep on", "STAGEBEEP = on", "beep", "true", "Match >STAGEBEEP<>ON<><");
    row("beep on, no blanks", "STAGEBEEP=ON", "beep", "true", "Match >STAGEBEEP<>ON<><");
    row("beep yes", "STAGEBEEP = YES", "beep", "false", "Match >STAGEBEEP<>YES<><", true);
    row("beep empty", "STAGEBEEP =", "beep", "false", "Match >STAGEBEEP<><><", true);
    row("leading digits", "STAGE1LAPS = 7 laps", "laps1", "7", "Match >STAGE1LAPS<>7 LAPS<><");
    row("fraction for laps", "STAGE1LAPS = 8.5", "laps1", "8", "Match >STAGE1LAPS<>8.5<><");
    row("no digits", "STAGE1LAPS = x", "laps1", "0", "Match >STAGE1LAPS<>X<><");
    row("star is dropped", "*STAGE1LAPS = 8", "laps1", "8", "Match >STAGE1LAPS<>8<><");
    row("hash is dropped", "#STAGE1LAPS = 8", "laps1", "8", "Match >STAGE1LAPS<>8<><");
    row("REM", "REM STAGE1LAPS = 8", "none", "", "");
    row("stage 22", "STAGE22LAPS = 9", "none", "", "");
    row("leading zero", "STAGE01LAPS = 9", "none", "", "");
    row("placeholder", "xx = 9", "none", "", "");
    row("team", "TEAM = Under 16's", "team", "UNDER 16'S", "Match >TEAM<>UNDER 16'S<><");
    row("levels spoken", "SPEAKLEVELS = on", "levels", "true", "Match >SPEAKLEVELS<>ON<><");
    row("levels not spoken", "SPEAKLEVELS = OFF", "levels", "false", "Match >SPEAKLEVELS<>OFF<><");
    row("rests spoken", "SpeakBreaks=ON", "breaks", "true", "Match >SPEAKBREAKS<>ON<><");
    row("lap distance", "LAPDISTANCE = 15", "distance", "15", "Match >LAPDISTANCE<>15<><");
    row("stage 21 laps, slot 0", "STAGE21LAPS = 3", "laps21", "3", "Match >STAGE21LAPS<>3<><");
    row("stage 21 speed", "STAGE21SPEED = 19.25", "speed21", "19.25", "Match >STAGE21SPEED<>19.25<><");
    row("speed fraction", "STAGE1SPEED = 7.5", "speed1", "7.5", "Match >STAGE1SPEED<>7.5<><");
    row("negative laps stored", "STAGE2LAPS = -4", "laps2", "-4", "Match >STAGE2LAPS<>-4<><");
    row("zero speed stored", "STAGE4SPEED = 0", "speed4", "0", "Match >STAGE4SPEED<>0<><");
    row("speed beyond single", "STAGE5SPEED = 1E300", "speed5", "inf", "Match >STAGE5SPEED<>1E300<><");
}

void TestScriptReader::keywordLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, beepBefore);
    QFETCH(QString, target);
    QFETCH(QString, value);
    QFETCH(QByteArray, logged);

    Scratch scratch;
    scratch.Write("One Script.txt", "Heading line\r\n" + line + "\r\n");
    ScriptSettings settings = Defaults();
    settings.StageBeep = beepBefore;
    ScriptKeywordTable table;
    BuildScriptKeywordTable(table, settings);
    LineFields fields;
    scratch.OpenLog();
    Read_ScriptFile(table, fields, scratch.log, scratch.Folder(), "One Script.txt");

    ScriptSettings expected = Defaults();
    expected.StageBeep = beepBefore;
    const int stage = target.mid(target.startsWith("laps") ? 4 : 5).toInt();
    if (target.startsWith("laps"))
        expected.StageLaps[stage] = value.toInt();
    else if (target.startsWith("speed"))
        expected.StageSpeed[stage] = value == "inf" ? INFINITY : value.toFloat();
    else if (target == "beep")
        expected.StageBeep = value == "true";
    else if (target == "levels")
        expected.SpeakLevels = value == "true";
    else if (target == "breaks")
        expected.SpeakBreaks = value == "true";
    else if (target == "team")
        expected.TeamName = value.toStdString();
    else if (target == "distance")
        expected.LapDistance = value.toFloat();
    QVERIFY(SameSettings(settings, expected));
    QCOMPARE(scratch.LogText(), Prefix + (logged.isEmpty() ? QByteArray() : logged + "\r\n"));
}

void TestScriptReader::everyMatchingLineAppliesInFileOrder()
{
    Scratch scratch;
    scratch.Write("Twice Script.txt", "LAPDISTANCE = 15\r\nSTAGE2LAPS = 4\r\nLAPDISTANCE = 18\r\n");
    ScriptSettings settings = Defaults();
    ScriptKeywordTable table;
    BuildScriptKeywordTable(table, settings);
    LineFields fields;
    Read_ScriptFile(table, fields, scratch.log, scratch.Folder(), "Twice Script.txt");
    QCOMPARE(settings.LapDistance, 18.0f);
    QCOMPARE(settings.StageLaps[2], 4);
}

void TestScriptReader::missingScriptThrowsAfterTheFirstLogLine()
{
    Scratch scratch;
    ScriptSettings settings = Defaults();
    ScriptKeywordTable table;
    BuildScriptKeywordTable(table, settings);
    LineFields fields;
    scratch.OpenLog();
    QVERIFY_THROWS_EXCEPTION(IoError, Read_ScriptFile(table, fields, scratch.log, scratch.Folder(), "Gone Script.txt"));
    QVERIFY(SameSettings(settings, Defaults()));
    QCOMPARE(scratch.LogText(), Prefix);
}

QTEST_GUILESS_MAIN(TestScriptReader)
#include "test_script_reader.moc"
