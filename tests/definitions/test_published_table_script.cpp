// The shipped script with the shuttle counts of the published 20 m table:
// its stages as the table has them, the standard script and the built-in
// defaults untouched, and a run of it showing the table's VO2 max figures at
// points that the standard script never reaches.

#include "run/run_fixture.h"

#include "definitions/vo2max.h"

#include <QApplication>
#include <QTest>
#include <cmath>

namespace {

const QString Published = "Published Table Script";

// Shuttles per level 1 to 21 of the published table; the standard counts.
const int PublishedLaps[22] = {7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16};
const int StandardLaps[22] = {7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 15};

} // namespace

class TestPublishedTableScript : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void stagesFollowTheTable()
    {
        runtest::Window w;
        TForm1& f = *w;
        QVERIFY(f.ScriptFileCombo->findData(Published) >= 0);
        w.Choose(Published);
        QVERIFY(msgbox::History().empty());
        QVERIFY(!f.ScriptIsIRTL1 && !f.ScriptIsIRTL2);
        QVERIFY(f.Settings.StageBeep);
        QCOMPARE(f.Settings.LapDistance, 20.0f);
        for (int stage = 1; stage <= 21; ++stage) {
            QCOMPARE(f.Settings.StageLaps[std::size_t(stage)], PublishedLaps[stage]);
            QCOMPARE(f.Settings.StageSpeed[std::size_t(stage)], StandardStageSpeed[std::size_t(stage)]);
        }
        // The default programme runs the stages through.
        QCOMPARE(f.Programme.Steps[0].Kind, 'R');
        QCOMPARE(f.Programme.Steps[0].Value, 250);

        // The standard script keeps the program's own counts.
        w.Choose("Standard Beeptest Script");
        for (int stage = 1; stage <= 21; ++stage)
            QCOMPARE(f.Settings.StageLaps[std::size_t(stage)], StandardLaps[stage]);
    }

    // The VO2 max shown when the last shuttle of level 4, 6 and 8 is run
    // agrees with the published table within 0.3.
    void vo2MaxAgreesWithThePublishedTable_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("shuttles");
        QTest::addColumn<double>("table");
        QTest::newRow("level 4 shuttle 9") << 4 << 9 << 29.5;
        QTest::newRow("level 6 shuttle 10") << 6 << 10 << 36.4;
        QTest::newRow("level 8 shuttle 11") << 8 << 11 << 43.3;
    }
    void vo2MaxAgreesWithThePublishedTable()
    {
        QFETCH(int, level);
        QFETCH(int, shuttles);
        QFETCH(double, table);
        QCOMPARE(PublishedLaps[level], shuttles);

        runtest::Window w;
        TForm1& f = *w;
        w.Choose(Published);
        w.Start();
        int beeps = 0;
        for (int stage = 1; stage <= level; ++stage)
            beeps += PublishedLaps[stage];
        w.Beeps(beeps - 1);
        QCOMPARE(f.Run.Stage, level);
        QCOMPARE(f.Run.LapInStage, float(shuttles - 1));
        w.Beeps(1);
        QVERIFY2(std::abs(double(f.Run.Vo2Max) - table) <= 0.3,
                 qPrintable(QString("shown %1, table %2").arg(double(f.Run.Vo2Max)).arg(table)));
        QCOMPARE(w.Beeped().last(), QString("beep3.wav"));
    }
};

QTEST_MAIN(TestPublishedTableScript)
#include "test_published_table_script.moc"
