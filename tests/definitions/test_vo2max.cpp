// The level equivalent of a speed, the VO2 max estimate and its text.

#include "definitions/vo2max.h"
#include "platform/locale_facts.h"

#include <QtTest>
#include <bit>
#include <limits>

// Checks the pure functions behind the VO2 max figure: FindStagefromRunSpeed maps a running speed
// to a stage, Vo2MaxEstimate computes the estimate from level, laps, lap distance and the two IRTL
// flags, and Vo2MaxText and Vo2MaxFixed turn a value into display text. Each slot passes literal
// inputs through one function and compares the result with fixed expectations. The estimate test
// also passes its result into Vo2MaxText, so each value and its text are checked together. Qt Test
// calls init before every test function, so the comma separator set in
// textUsesLocaleDecimalSeparator never carries over into other tests.
class TestVo2Max : public QObject {
    Q_OBJECT

private slots:
    void init() { environment::SetLocale(environment::LocaleFacts{}); }
    void levelEquivalent_data();
    void levelEquivalent();
    void estimate_data();
    void estimate();
    void lapInStageRoundsHalvesToEven();
    void text_data();
    void text();
    void textUsesLocaleDecimalSeparator();
};

void TestVo2Max::levelEquivalent_data()
{
    QTest::addColumn<float>("speed");
    QTest::addColumn<int>("stage");
    QTest::newRow("7.0") << 7.0f << 1;
    QTest::newRow("8.5") << 8.5f << 1;
    QTest::newRow("9.0") << 9.0f << 2;
    QTest::newRow("9.49") << 9.49f << 2;
    QTest::newRow("10.7") << 10.7f << 5;
    QTest::newRow("18.5") << 18.5f << 21;
    // Speeds past the top of the table stay at stage 21 and do not climb further: 18.5 and 25.0
    // both give 21.
    QTest::newRow("25.0") << 25.0f << 21;
    // A negative speed or NaN falls to stage 1, the same as any speed below the lowest stage (7.0
    // and 8.5 also give 1).
    QTest::newRow("negative") << -3.0f << 1;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 1;
}

void TestVo2Max::levelEquivalent()
{
    QFETCH(float, speed);
    QFETCH(int, stage);
    QCOMPARE(FindStagefromRunSpeed(speed), stage);
}

void TestVo2Max::estimate_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<float>("lapInStage");
    QTest::addColumn<float>("totalLaps");
    QTest::addColumn<float>("lapDistance");
    QTest::addColumn<bool>("irtl1");
    QTest::addColumn<bool>("irtl2");
    QTest::addColumn<float>("vo2max");
    QTest::addColumn<QString>("shown");

    QTest::newRow("standard L1 N0") << 1 << 0.0f << 0.0f << 20.0f << false << false << 15.66f << "15.66 ml/kg/min ";
    QTest::newRow("standard L10 N5") << 10 << 5.0f << 99.0f << 20.0f << false << false << 48.326946f
                                     << "48.33 ml/kg/min ";
    QTest::newRow("standard L8 N3") << 8 << 3.0f << 0.0f << 20.0f << false << false << 40.871895f << "40.87 ml/kg/min ";
    QTest::newRow("standard L21 N15") << 21 << 15.0f << 0.0f << 20.0f << false << false << 88.08615f
                                      << "88.09 ml/kg/min ";
    QTest::newRow("IRTL1 800 m") << 3 << 2.0f << 40.0f << 20.0f << true << false << 43.12f << "43.12 ml/kg/min ";
    QTest::newRow("IRTL2 800 m") << 3 << 2.0f << 40.0f << 20.0f << false << true << 56.18f << "56.18 ml/kg/min ";
    QTest::newRow("IRTL1 at start") << 1 << 0.0f << 0.0f << 20.0f << true << false << 36.4f << "36.40 ml/kg/min ";
    // With both flags set the IRTL2 value wins: 56.18, the same as the IRTL2 row, which also has
    // 40 laps of 20 m.
    QTest::newRow("both flags: IRTL2") << 1 << 0.0f << 40.0f << 20.0f << true << true << 56.18f << "56.18 ml/kg/min ";
    // A negative lap distance drives the IRTL1 value below zero, and Vo2MaxText shows N/A for it,
    // as it does for every non-positive value.
    QTest::newRow("IRTL1, negative distance")
        << 1 << 0.0f << 300.0f << -20.0f << true << false << -14.0f << " N/A       ";
}

void TestVo2Max::estimate()
{
    QFETCH(int, level);
    QFETCH(float, lapInStage);
    QFETCH(float, totalLaps);
    QFETCH(float, lapDistance);
    QFETCH(bool, irtl1);
    QFETCH(bool, irtl2);
    QFETCH(float, vo2max);
    QFETCH(QString, shown);
    const float value = Vo2MaxEstimate(level, lapInStage, totalLaps, lapDistance, irtl1, irtl2);
    // The values are compared by bit pattern instead of QCOMPARE's fuzzy float comparison, so any
    // change in how or in what precision the estimate is computed fails here.
    QCOMPARE(std::bit_cast<quint32>(value), std::bit_cast<quint32>(vo2max));
    QCOMPARE(QString::fromStdString(Vo2MaxText(value)), shown);
}

void TestVo2Max::lapInStageRoundsHalvesToEven()
{
    const float n2 = Vo2MaxEstimate(10, 2.0f, 0, 20, false, false);
    const float n3 = Vo2MaxEstimate(10, 3.0f, 0, 20, false, false);
    // A lap count of 2.5 gives the same estimate as 2, and 3.5 the same as 4, so halves go to the
    // even neighbour. 2.6 rounds up to 3 as usual.
    QCOMPARE(Vo2MaxEstimate(10, 2.5f, 0, 20, false, false), n2);
    QCOMPARE(Vo2MaxEstimate(10, 3.5f, 0, 20, false, false), Vo2MaxEstimate(10, 4.0f, 0, 20, false, false));
    QCOMPARE(Vo2MaxEstimate(10, 2.6f, 0, 20, false, false), n3);
}

void TestVo2Max::text_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0.0f << " N/A       ";
    QTest::newRow("negative") << -1.5f << " N/A       ";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << " N/A       ";
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << " N/A       ";
    // Values are cut to four significant digits and then printed with two decimals: 148.56 becomes
    // 148.6, shown as "148.60", and 1234.567 becomes 1235, shown as "1235.00".
    QTest::newRow("two decimals padded") << 45.2f << "45.20 ml/kg/min ";
    // Rounding 9.996 to four digits carries past ten, which gives "10.00".
    QTest::newRow("below ten") << 9.996f << "10.00 ml/kg/min ";
    // A tiny positive value still gets a number, "0.00", instead of N/A.
    QTest::newRow("small") << 0.004f << "0.00 ml/kg/min ";
    QTest::newRow("four significant digits above 100") << 148.56f << "148.60 ml/kg/min ";
    QTest::newRow("above 1000") << 1234.567f << "1235.00 ml/kg/min ";
}

void TestVo2Max::text()
{
    QFETCH(float, value);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(Vo2MaxText(value)), shown);
}

void TestVo2Max::textUsesLocaleDecimalSeparator()
{
    environment::LocaleFacts facts;
    facts.DecimalSeparator = ',';
    environment::SetLocale(facts);
    // Vo2MaxText follows the locale set just above. Vo2MaxFixed takes its separator as an
    // argument, so it prints a point when asked to, even under the comma locale.
    QCOMPARE(Vo2MaxText(48.326946f), std::string("48,33 ml/kg/min "));
    QCOMPARE(Vo2MaxFixed(45.2f, ','), std::string("45,20"));
    QCOMPARE(Vo2MaxFixed(45.2f, '.'), std::string("45.20"));
}

QTEST_GUILESS_MAIN(TestVo2Max)
#include "test_vo2max.moc"
