// Lap times of the stages, and whether a run of a script can start.

#include "definitions/script_catalogue.h"
#include "definitions/script_reader.h"
#include "platform/locale_facts.h"

#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>

namespace {

ScriptSettings Defaults()
{
    ScriptSettings settings;
    RestoreScriptDefaults(settings);
    return settings;
}

TestProgramme DefaultProgramme()
{
    TestProgramme programme;
    SetDefaultProgramme(programme);
    return programme;
}

StageSchedule LapTimesOf(const ScriptSettings& settings)
{
    StageSchedule schedule;
    ComputeLapTimes(settings, schedule);
    return schedule;
}

} // namespace

class TestStageSchedule : public QObject {
    Q_OBJECT

private slots:
    void init() { environment::SetLocale(environment::LocaleFacts{}); }
    void standardLapTimes_data();
    void standardLapTimes();
    void fifteenMetreLaps();
    void lapTimeUsable_data();
    void lapTimeUsable();
    void unusableStage_data();
    void unusableStage();
    void messageNamesScriptStageAndValues();
    void messageUsesLocaleDecimalSeparator();
    void startStepOutsideStages_data();
    void startStepOutsideStages();
    void refusalChecksStartStepsFirst();
    void runStepBelowOneLap_data();
    void runStepBelowOneLap();
};

void TestStageSchedule::standardLapTimes_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<float>("lapTime");
    const float table[] = {9.0f,      8.0f,  7.5789475f, 7.2f,       6.857143f, 6.5454545f, 6.2608695f,
                           6.0f,      5.76f, 5.5384617f, 5.3333335f, 5.142857f, 4.965517f,  4.8f,
                           4.645161f, 4.5f,  4.3636365f, 4.2352943f, 4.114286f, 4.0f,       3.891892f};
    QTest::newRow("stage 0") << 0 << 9.0f;
    for (int stage = 1; stage <= 21; ++stage)
        QTest::newRow(qPrintable(QString("stage %1").arg(stage))) << stage << table[stage - 1];
}

void TestStageSchedule::standardLapTimes()
{
    QFETCH(int, stage);
    QFETCH(float, lapTime);
    const StageSchedule schedule = LapTimesOf(Defaults());
    // To the last bit of the single-precision value.
    QCOMPARE(std::bit_cast<quint32>(schedule.LapTime[stage]), std::bit_cast<quint32>(lapTime));
}

void TestStageSchedule::fifteenMetreLaps()
{
    ScriptSettings settings = Defaults();
    settings.LapDistance = 15.0f;
    const StageSchedule schedule = LapTimesOf(settings);
    QCOMPARE(schedule.LapTime[1], 6.75f);
    for (int i = 0; i < StageCount; ++i) {
        const long double expected = 15.0L / (static_cast<long double>(settings.StageSpeed[i]) / 3.6L);
        QVERIFY(std::fabs(schedule.LapTime[i] - double(expected)) < 1e-5);
    }
}

void TestStageSchedule::lapTimeUsable_data()
{
    QTest::addColumn<float>("lapTime");
    QTest::addColumn<bool>("usable");
    QTest::newRow("standard") << 9.0f << true;
    QTest::newRow("one millisecond") << 0.001f << true;
    QTest::newRow("rounds to zero ms") << 0.0004f << false;
    QTest::newRow("zero") << 0.0f << false;
    QTest::newRow("negative") << -9.0f << false;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << false;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << false;
    QTest::newRow("24 days") << 2147483.5f << true;
    QTest::newRow("beyond the timer") << 2147484.0f << false;
    QTest::newRow("huge") << 1e30f << false;
}

void TestStageSchedule::lapTimeUsable()
{
    QFETCH(float, lapTime);
    QFETCH(bool, usable);
    QCOMPARE(LapTimeUsable(lapTime), usable);
}

void TestStageSchedule::unusableStage_data()
{
    QTest::addColumn<int>("stage"); // stage whose speed is changed
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("startStage");
    QTest::addColumn<int>("startStep"); // a START step at step 0, or 0 for the default programme
    QTest::addColumn<int>("reported");  // stage named, 0 for none

    QTest::newRow("standard script") << 1 << 8.0f << 20.0f << 1 << 0 << 0;
    QTest::newRow("speed 0 in stage 3") << 3 << 0.0f << 20.0f << 1 << 0 << 3;
    QTest::newRow("negative speed") << 7 << -10.0f << 20.0f << 1 << 0 << 7;
    QTest::newRow("stage 21 is reached when stage 20 ends") << 21 << 0.0f << 20.0f << 1 << 0 << 21;
    QTest::newRow("lap distance 0") << 1 << 8.0f << 0.0f << 1 << 0 << 1;
    QTest::newRow("negative lap distance") << 1 << 8.0f << -20.0f << 1 << 0 << 1;
    QTest::newRow("not a number speed") << 5 << std::numeric_limits<float>::quiet_NaN() << 20.0f << 1 << 0 << 5;
    QTest::newRow("infinite speed: lap time 0") << 5 << std::numeric_limits<float>::infinity() << 20.0f << 1 << 0 << 5;
    QTest::newRow("tiny speed: lap time beyond the timer") << 9 << 1e-9f << 20.0f << 1 << 0 << 9;
    QTest::newRow("stage 0 is never run") << 0 << 0.0f << 20.0f << 1 << 0 << 0;
    QTest::newRow("stage below the start stage") << 3 << 0.0f << 20.0f << 5 << 0 << 0;
    QTest::newRow("START step reaches below the start stage") << 3 << 0.0f << 20.0f << 5 << 2 << 3;
    QTest::newRow("START step above the bad stage") << 3 << 0.0f << 20.0f << 1 << 10 << 3;
}

void TestStageSchedule::unusableStage()
{
    QFETCH(int, stage);
    QFETCH(float, speed);
    QFETCH(float, distance);
    QFETCH(int, startStage);
    QFETCH(int, startStep);
    QFETCH(int, reported);

    ScriptSettings settings = Defaults();
    settings.StageSpeed[stage] = speed;
    settings.LapDistance = distance;
    const StageSchedule schedule = LapTimesOf(settings);
    TestProgramme programme = DefaultProgramme();
    if (startStep != 0) {
        programme.Steps[0] = {'S', startStep};
        programme.Steps[1] = {'R', 4};
    }
    const auto message = UnusableStageMessage(settings, schedule, programme, startStage, "Odd Script");
    if (reported == 0) {
        QVERIFY2(!message, message ? qPrintable(*message) : "");
    } else {
        QVERIFY(message.has_value());
        QVERIFY2(message->contains(QString("stage %1 ").arg(reported)), qPrintable(*message));
    }
}

void TestStageSchedule::messageNamesScriptStageAndValues()
{
    ScriptSettings settings = Defaults();
    settings.StageSpeed[3] = 0.0f;
    settings.StageSpeed[4] = 0.0f;
    const auto message = UnusableStageMessage(settings, LapTimesOf(settings), DefaultProgramme(), 1, "Juniors Script");
    QVERIFY(message.has_value());
    QCOMPARE(*message,
             QString("The script \"Juniors Script\" cannot be run: stage 3 has no lap time (speed 0 km/h, lap "
                     "distance 20 metres).\rEvery stage a run can reach needs a speed and a lap distance "
                     "above 0 that give a lap time between 0.001 seconds and 24 days. Please correct the "
                     "script."));

    settings = Defaults();
    settings.LapDistance = 0.0f;
    settings.StageSpeed[1] = 8.0f;
    const auto zero = UnusableStageMessage(settings, LapTimesOf(settings), DefaultProgramme(), 1, "Flat Script");
    QVERIFY(zero.has_value());
    QVERIFY2(zero->startsWith("The script \"Flat Script\" cannot be run: stage 1 has a lap time of 0 seconds (speed 8 "
                              "km/h, lap distance 0 metres)."),
             qPrintable(*zero));
}

void TestStageSchedule::messageUsesLocaleDecimalSeparator()
{
    environment::LocaleFacts facts;
    facts.DecimalSeparator = ',';
    environment::SetLocale(facts);
    ScriptSettings settings = Defaults();
    settings.LapDistance = -12.5f;
    const auto message = UnusableStageMessage(settings, LapTimesOf(settings), DefaultProgramme(), 1, "S");
    QVERIFY(message.has_value());
    QVERIFY2(message->contains("stage 1 has a lap time of -5,625 seconds (speed 8 km/h, lap distance -12,5 metres)"),
             qPrintable(*message));
}

void TestStageSchedule::startStepOutsideStages_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("afterEnd"); // the START step lies after the programme's end
    QTest::addColumn<bool>("reported");
    QTest::newRow("stage 1") << 1 << false << false;
    QTest::newRow("stage 21") << 21 << false << false;
    QTest::newRow("stage 0") << 0 << false << true;
    QTest::newRow("stage 22") << 22 << false << true;
    QTest::newRow("negative") << -3 << false << true;
    QTest::newRow("huge") << 2147483647 << false << true;
    QTest::newRow("never reached") << 99 << true << false;
}

void TestStageSchedule::startStepOutsideStages()
{
    QFETCH(int, stage);
    QFETCH(bool, afterEnd);
    QFETCH(bool, reported);
    TestProgramme programme = DefaultProgramme();
    programme.Steps[0] = {'S', 5};
    programme.Steps[1] = {'R', 2};
    programme.Steps[2] = {'P', 10};
    programme.Steps[afterEnd ? 4 : 3] = {'S', stage};
    const auto message = InvalidStartStepMessage(programme, "IRTL9 Script");
    QCOMPARE(message.has_value(), reported);
    if (reported)
        QCOMPARE(*message, QString("The script \"IRTL9 Script\" cannot be run: its programme starts stage %1, but the "
                                   "stages are numbered 1 to 21.\rPlease correct the START line of the script.")
                               .arg(stage));
}

void TestStageSchedule::refusalChecksStartStepsFirst()
{
    ScriptSettings settings = Defaults();
    settings.StageSpeed[2] = 0.0f;
    const StageSchedule schedule = LapTimesOf(settings);
    TestProgramme programme = DefaultProgramme();
    programme.Steps[0] = {'S', 30};
    auto message = RunRefusalMessage(settings, schedule, programme, 1, "X");
    QVERIFY(message && message->contains("starts stage 30"));
    programme.Steps[0] = {'S', 2};
    message = RunRefusalMessage(settings, schedule, programme, 1, "X");
    QVERIFY(message && message->contains("stage 2 has no lap time"));
    settings = Defaults();
    QVERIFY(!RunRefusalMessage(settings, LapTimesOf(settings), programme, 1, "X"));
}

void TestStageSchedule::runStepBelowOneLap_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("refusal"); // empty: the run may start
    const QString tail = " laps, but a RUN step needs at least 1 lap.\rPlease correct the RUN line of the script.";
    const QString head = "The script \"Odd Script\" cannot be run: step ";
    QTest::newRow("one lap") << QStringList{"START 2", "RUN 1"} << QString();
    QTest::newRow("the default programme") << QStringList{"Juniors"} << QString();
    QTest::newRow("the lowest 32-bit value")
        << QStringList{"START 2", "REPEAT 1 RUN -2147483648"} << head + "2 of its programme runs -2147483648" + tail;
    QTest::newRow("zero laps") << QStringList{"START 2", "REST 10", "RUN 0"}
                               << head + "3 of its programme runs 0" + tail;
    QTest::newRow("the third pair of a REPEAT")
        << QStringList{"REPEAT 2 RUN 3 REST 5 RUN -1"} << head + "3 of its programme runs -1" + tail;
    QTest::newRow("after the programme's end") << QStringList{"RUN 4", "", "Notes", "REPEAT 1 RUN -2"} << QString();
}

// A RUN step that the programme reaches with fewer than 1 lap would never
// end; the run is refused, naming the script and the step.
void TestStageSchedule::runStepBelowOneLap()
{
    QFETCH(QStringList, script);
    QFETCH(QString, refusal);
    std::vector<std::string> lines;
    for (const QString& line : script)
        lines.push_back(line.toStdString());
    TestProgramme programme;
    DiagnosticLog log;
    ReadProgrammeLines(programme, log, lines);
    const ScriptSettings settings = Defaults();
    const auto message = RunRefusalMessage(settings, LapTimesOf(settings), programme, 1, "Odd Script");
    QCOMPARE(message.value_or(QString()), refusal);
}

QTEST_GUILESS_MAIN(TestStageSchedule)
#include "test_stage_schedule.moc"
