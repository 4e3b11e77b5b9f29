// The junior VO2 max equation of the 20 m test and the youth health zones,
// at every age and for both sexes, boundaries included.

#include "definitions/vo2max_juniors.h"

#include <QtTest>

// Checks the junior fitness functions of the 20 m test. JuniorVo2Max computes the estimate from a
// speed and an age. LastCompletedStageSpeed gives the speed of the stage before the one a runner
// stopped in. HealthZoneOf and HealthZoneBoundsFor give the health zone for an age and sex. Data
// rows hold results that were worked out by hand, and the zone rows are generated from one
// threshold table, with two rows for each age.
class TestVo2MaxJuniors : public QObject {
    Q_OBJECT

private slots:
    void juniorEquation_data();
    void juniorEquation();
    void lastCompletedStage_data();
    void lastCompletedStage();
    void zones_data();
    void zones();
    void noZone_data();
    void noZone();
};

void TestVo2MaxJuniors::juniorEquation_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("age");
    QTest::addColumn<double>("vo2max");
    // 31.025 + 3.238 S - 3.248 A + 0.1536 S A, worked apart from the program.
    QTest::newRow("6 years, 8.0 km/h") << 8.0 << 6 << 44.8138;
    QTest::newRow("10 years, 12.0 km/h") << 12.0 << 10 << 55.833;
    QTest::newRow("12 years, 10.5 km/h") << 10.5 << 12 << 45.4016;
    QTest::newRow("17 years, 13.0 km/h") << 13.0 << 17 << 51.8486;
    QTest::newRow("17 years, 9.0 km/h") << 9.0 << 17 << 28.4518;
}

void TestVo2MaxJuniors::juniorEquation()
{
    QFETCH(double, speed);
    QFETCH(int, age);
    QFETCH(double, vo2max);
    // The absolute tolerance of 1e-9 only allows for rounding noise, and the failure message
    // prints the computed value.
    QVERIFY2(std::abs(JuniorVo2Max(speed, age) - vo2max) < 1e-9, qPrintable(QString::number(JuniorVo2Max(speed, age))));
}

void TestVo2MaxJuniors::lastCompletedStage_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<double>("speed"); // 0: none
    // Stopping in stage 1, or in stage 0, gives an empty result, which value_or turns into 0.0
    // here.
    QTest::newRow("stopped in stage 1: none completed") << 1 << 0.0;
    QTest::newRow("stage 0") << 0 << 0.0;
    QTest::newRow("stopped in stage 2: stage 1") << 2 << 8.0;
    QTest::newRow("stopped in stage 3: stage 2") << 3 << 9.0;
    QTest::newRow("stopped in stage 9: stage 8") << 9 << 12.0;
    QTest::newRow("stopped in stage 21: stage 20") << 21 << 18.0;
    // Stage 22 still reports the speed of stage 21, 18.5 km/h. Stage 23 is past the table and
    // gives no speed.
    QTest::newRow("stage 22: stage 21") << 22 << 18.5;
    QTest::newRow("stage 23: past the table") << 23 << 0.0;
}

void TestVo2MaxJuniors::lastCompletedStage()
{
    QFETCH(int, stage);
    QFETCH(double, speed);
    const auto found = LastCompletedStageSpeed(stage);
    QCOMPARE(found.value_or(0.0), speed);
}

void TestVo2MaxJuniors::zones_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("sex");
    QTest::addColumn<double>("healthy");
    QTest::addColumn<double>("needsImprovement");
    // One age with the two thresholds for boys and the two for girls.
    struct Row {
        int Age;
        double BoysHealthy, BoysNeeds, GirlsHealthy, GirlsNeeds;
    };
    // The published table; 18 and 40 stand for "over 17".
    const Row table[] = {{10, 40.2, 37.4, 40.2, 37.4}, {11, 40.2, 37.4, 40.2, 37.4}, {12, 40.3, 37.7, 40.1, 37.1},
                         {13, 41.1, 38.7, 39.7, 36.7}, {14, 42.5, 39.7, 39.4, 36.4}, {15, 43.6, 40.7, 39.1, 36.1},
                         {16, 44.1, 41.1, 38.9, 35.9}, {17, 44.2, 41.3, 38.8, 35.8}, {18, 44.3, 41.3, 38.6, 35.4},
                         {40, 44.3, 41.3, 38.6, 35.4}};
    // Each table entry becomes two test rows, one for each sex, named by age.
    for (const Row& row : table) {
        QTest::addRow("boys %d", row.Age) << row.Age << int(PlayerSex::Male) << row.BoysHealthy << row.BoysNeeds;
        QTest::addRow("girls %d", row.Age) << row.Age << int(PlayerSex::Female) << row.GirlsHealthy << row.GirlsNeeds;
    }
}

// Each boundary belongs to the zone above it; a tenth below it is the zone
// below.
void TestVo2MaxJuniors::zones()
{
    QFETCH(int, age);
    QFETCH(int, sex);
    QFETCH(double, healthy);
    QFETCH(double, needsImprovement);
    // The sex goes through the data as an int and is cast back to PlayerSex here.
    const auto s = PlayerSex(sex);
    // Values well above the healthy threshold, and 20.0 far below every threshold, check both ends
    // of the scale.
    QCOMPARE(HealthZoneOf(healthy + 10.0, age, s), HealthZone::Healthy);
    QCOMPARE(HealthZoneOf(healthy, age, s), HealthZone::Healthy);
    QCOMPARE(HealthZoneOf(healthy - 0.1, age, s), HealthZone::NeedsImprovement);
    QCOMPARE(HealthZoneOf(needsImprovement, age, s), HealthZone::NeedsImprovement);
    QCOMPARE(HealthZoneOf(needsImprovement - 0.1, age, s), HealthZone::HighRisk);
    QCOMPARE(HealthZoneOf(20.0, age, s), HealthZone::HighRisk);
    // Two decimals as recorded: 40.15 is 40.2 as the standards are written,
    // 40.14 is 40.1.
    QCOMPARE(HealthZoneOf(healthy - 0.05, age, s), HealthZone::Healthy);
    QCOMPARE(HealthZoneOf(healthy - 0.06, age, s), HealthZone::NeedsImprovement);
}

void TestVo2MaxJuniors::noZone_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("sex");
    // Ages below the table and an unknown sex have no zone. Both functions then return values that
    // test false.
    QTest::newRow("9 years, boy") << 9 << int(PlayerSex::Male);
    QTest::newRow("6 years, girl") << 6 << int(PlayerSex::Female);
    QTest::newRow("12 years, sex not known") << 12 << int(PlayerSex::Unknown);
    QTest::newRow("adult, sex not known") << 30 << int(PlayerSex::Unknown);
}

void TestVo2MaxJuniors::noZone()
{
    QFETCH(int, age);
    QFETCH(int, sex);
    QVERIFY(!HealthZoneOf(45.0, age, PlayerSex(sex)));
    QVERIFY(!HealthZoneBoundsFor(age, PlayerSex(sex)));
}

QTEST_GUILESS_MAIN(TestVo2MaxJuniors)
#include "test_vo2max_juniors.moc"
