// What a beep does to the run, decided from the run before it: the lap
// counted, the stage completed or the run ended, the programme's steps in the
// same moment and the beep channel's sound.

#include "definitions/programme.h"
#include "run/lap_step.h"
#include "support/programme_steps.h"

#include <QTest>

using testsupport::Programme;

class TestLapStep : public QObject {
    Q_OBJECT
private slots:
    // Four laps a stage; the run stands in the RUN 8 of RUN 8, START 4,
    // REST 10, RUN 4 with the given laps of it left, 9 laps run so far.
    void theNextBeep_data()
    {
        QTest::addColumn<bool>("stageBeep");
        QTest::addColumn<int>("stage");
        QTest::addColumn<float>("lapInStage");
        QTest::addColumn<int>("lapsLeft");
        QTest::addColumn<int>("stageAfter");
        QTest::addColumn<float>("lapAfter");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("rest");
        QTest::addColumn<QString>("sound");
        QTest::newRow("a lap") << true << 3 << 1.0f << 3 << 3 << 2.0f << false << false << false << 0 << "beep.wav";
        QTest::newRow("the stage's last lap")
            << true << 3 << 3.0f << 3 << 4 << 0.0f << true << false << false << 0 << "beep3.wav";
        QTest::newRow("the stage's last lap, no stage beep")
            << false << 3 << 3.0f << 3 << 4 << 0.0f << true << false << false << 0 << "beep.wav";
        // The lap is counted in the stage running; the START step follows.
        QTest::newRow("the RUN step ends: START 4, REST 10")
            << true << 3 << 1.0f << 1 << 3 << 2.0f << false << false << true << 10 << "beep3.wav";
        QTest::newRow("the same, no stage beep")
            << false << 3 << 1.0f << 1 << 3 << 2.0f << false << false << true << 10 << "beep.wav";
        QTest::newRow("stage 19 done: stage 20 follows")
            << true << 19 << 3.0f << 3 << 20 << 0.0f << true << false << false << 0 << "beep3.wav";
        // The run ends with the beep: the programme takes no step after it.
        QTest::newRow("stage 20 done: the run ends")
            << true << 20 << 3.0f << 1 << 21 << 0.0f << true << true << false << 0 << "beep3.wav";
        QTest::newRow("stage 21 done: the stage stays the last")
            << false << 21 << 3.0f << 3 << 21 << 0.0f << true << true << false << 0 << "beep.wav";
    }
    void theNextBeep()
    {
        QFETCH(bool, stageBeep);
        QFETCH(int, stage);
        QFETCH(float, lapInStage);
        QFETCH(int, lapsLeft);
        QFETCH(int, stageAfter);
        QFETCH(float, lapAfter);
        QFETCH(bool, complete);
        QFETCH(bool, ends);
        QFETCH(bool, started);
        QFETCH(int, rest);
        QFETCH(QString, sound);
        ScriptSettings settings;
        settings.StageLaps.fill(4);
        settings.StageBeep = stageBeep;
        const TestProgramme programme = Programme({{'R', 8}, {'S', 4}, {'P', 10}, {'R', 4}});
        RunState run;
        run.Running = true;
        run.Stage = stage;
        run.LapInStage = lapInStage;
        run.TotalLaps = 9.0f;
        run.RunStepActive = true;
        run.RunLapsLeft = lapsLeft;

        const LapStep step = NextLapStep(run, settings, programme);
        QCOMPARE(step.Stage, stageAfter);
        QCOMPARE(step.LapInStage, lapAfter);
        QCOMPARE(step.TotalLaps, 10.0f);
        QCOMPARE(step.StageComplete, complete);
        QCOMPARE(step.RunEnds, ends);
        QCOMPARE(step.StageStarted, started);
        QCOMPARE(step.RestSeconds, rest);
        QCOMPARE(QString(step.Beep), sound);

        // Counting it changes the counters, and the run's end, nothing else:
        // the programme's steps are the window's to take.
        CountLap(run, step);
        QCOMPARE(run.Stage, stageAfter);
        QCOMPARE(run.LapInStage, lapAfter);
        QCOMPARE(run.TotalLaps, 10.0f);
        QCOMPARE(run.Running, !ends);
        QCOMPARE(run.ProgrammePos, 0);
        QCOMPARE(run.RunLapsLeft, lapsLeft);
    }
};

QTEST_GUILESS_MAIN(TestLapStep)
#include "test_lap_step.moc"
