// What the run's next moment will sound like, worked out ahead: the beep at
// the end of the lap now running, and the signal to run at a rest's end.

#include "definitions/programme.h"
#include "run/sound_outlook.h"

#include <QTest>
#include <initializer_list>
#include <utility>

namespace {

TestProgramme Programme(std::initializer_list<std::pair<char, int>> steps)
{
    TestProgramme programme;
    SetDefaultProgramme(programme);
    programme.Steps[0] = ProgrammeStep{};
    int i = 0;
    for (const auto& [kind, value] : steps)
        programme.Steps[std::size_t(i++)] = ProgrammeStep{kind, value};
    return programme;
}

}  // namespace

class TestSoundOutlook : public QObject {
    Q_OBJECT
private slots:
    // The run stands in a RUN step at its first lap of stage 3 (4 laps a
    // stage), the programme's place given; the next beep's sound and the
    // rest it begins.
    void theNextBeep_data()
    {
        QTest::addColumn<bool>("stageBeep");
        QTest::addColumn<float>("lapInStage");
        QTest::addColumn<int>("lapsLeft");      // of the RUN step at step 0
        QTest::addColumn<QString>("sound");
        QTest::addColumn<int>("rest");
        QTest::newRow("a lap") << true << 1.0f << 3 << "beep.wav" << 0;
        QTest::newRow("the stage's last lap") << true << 3.0f << 3 << "beep3.wav" << 0;
        QTest::newRow("the stage's last lap, no stage beep") << false << 3.0f << 3 << "beep.wav" << 0;
        QTest::newRow("the RUN step ends: REST 10 after START 4") << true << 1.0f << 1 << "beep3.wav" << 10;
        QTest::newRow("the same, no stage beep") << false << 1.0f << 1 << "beep.wav" << 10;
    }
    void theNextBeep()
    {
        QFETCH(bool, stageBeep);
        QFETCH(float, lapInStage);
        QFETCH(int, lapsLeft);
        QFETCH(QString, sound);
        QFETCH(int, rest);
        ScriptSettings settings;
        settings.StageLaps.fill(4);
        settings.StageBeep = stageBeep;
        const TestProgramme programme = Programme({{'R', 8}, {'S', 4}, {'P', 10}, {'R', 4}});
        RunState run;
        run.Running = true;
        run.Stage = 3;
        run.LapInStage = lapInStage;
        run.RunStepActive = true;
        run.RunLapsLeft = lapsLeft;
        const RunState before = run;
        const SoundOutlook outlook = OutlookAtBeep(run, settings, programme);
        QCOMPARE(QString(outlook.Beep), sound);
        QCOMPARE(outlook.RestSeconds, rest);
        QCOMPARE(run.ProgrammePos, before.ProgrammePos);  // the run itself is left alone
    }

    // At a rest's end: another rest at once, or none.
    void theRestsEnd()
    {
        RunState run;
        run.Running = true;
        run.Resting = true;
        run.ProgrammePos = 1;
        QCOMPARE(OutlookAtRestEnd(run, Programme({{'P', 5}, {'P', 7}, {'R', 2}})).RestSeconds, 7);
        QCOMPARE(OutlookAtRestEnd(run, Programme({{'P', 5}, {'S', 2}, {'R', 2}})).RestSeconds, 0);
        QCOMPARE(QString(OutlookAtRestEnd(run, Programme({{'P', 5}, {'S', 2}, {'R', 2}})).Beep), QString("beep.wav"));
    }
};

QTEST_GUILESS_MAIN(TestSoundOutlook)
#include "test_sound_outlook.moc"
