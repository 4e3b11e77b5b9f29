// What a run's programme asks for at Start, after each beep and at the end of
// each rest: programmes read from script lines and driven call by call as the
// main window drives them, without a window.

#include "definitions/programme.h"
#include "platform/diagnostic_log.h"
#include "run/programme_stepper.h"

#include <QTest>
#include <string>
#include <vector>

namespace {

TestProgramme Read(const QStringList& lines)
{
    std::vector<std::string> text;
    for (const QString& line : lines)
        text.push_back(line.toStdString());
    TestProgramme programme;
    DiagnosticLog log; // not open: the reader's trace goes nowhere
    ReadProgrammeLines(programme, log, text);
    return programme;
}

// Runs the programme as the window does: the Start call, then one call per
// beep while lapping, or at the end of the rest while resting, until the run
// ends. Each call's actions read "S5 R2" (START 5, then RUN with 2 laps
// left), "P10" (REST 10) or "E" (the end); calls are separated by " | ".
QString Drive(const TestProgramme& programme, RunState& run)
{
    run = RunState{};
    run.Running = true;
    QStringList calls;
    for (int call = 0; call < 5000 && run.Running; ++call) {
        run.Resting = false; // a rest ends before the call that follows it
        ProgrammeStepper steps(run, programme);
        QStringList actions;
        while (const auto action = steps.Next()) {
            switch (action->What) {
            case ProgrammeAction::Kind::StartStage:
                actions << QString("S%1").arg(action->Value);
                run.Stage = action->Value;
                break;
            case ProgrammeAction::Kind::RunLaps:
                actions << QString("R%1").arg(action->Value);
                break;
            case ProgrammeAction::Kind::Rest:
                actions << QString("P%1").arg(action->Value);
                run.Resting = true;
                break;
            case ProgrammeAction::Kind::End:
                actions << "E";
                run.Running = false;
                break;
            }
        }
        calls << actions.join(' ');
    }
    return calls.join(" | ");
}

QStringList Repeated(const QString& line, int times)
{
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines << line;
    return lines;
}

// "Rn | ... | R1": the calls of a RUN step of n laps, one per beep.
QString Countdown(int laps)
{
    QStringList calls;
    for (int left = laps; left >= 1; --left)
        calls << QString("R%1").arg(left);
    return calls.join(" | ");
}

} // namespace

class TestProgrammeStepper : public QObject {
    Q_OBJECT
private slots:
    void programmes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("endPosition");

        QTest::newRow("REPEAT 3 RUN 2 REST 10")
            << QStringList{"REPEAT 3 RUN 2 REST 10"} << "R2 | R1 | P10 | R2 | R1 | P10 | R2 | R1 | P10 | E" << 6;
        QTest::newRow("START, RUN, REST twice")
            << QStringList{"START 5", "RUN 2", "REST 10", "START 5", "RUN 2", "REST 10"}
            << "S5 R2 | R1 | P10 | S5 R2 | R1 | P10 | E" << 6;
        QTest::newRow("REST 0 passes within the beep's call")
            << QStringList{"RUN 1", "REST 0", "RUN 1"} << "R1 | R1 | E" << 3;
        QTest::newRow("REST 2 at the start") << QStringList{"REST 2", "RUN 1"} << "P2 | R1 | E" << 2;
        QTest::newRow("START 5 then the end") << QStringList{"START 5"} << "S5 E" << 1;
        QTest::newRow("RUN 0 passes at once") << QStringList{"RUN 0", "START 3", "RUN 1"} << "S3 R1 | E" << 3;
        QTest::newRow("START outside the stages ends it there")
            << QStringList{"RUN 1", "START 22", "RUN 4"} << "R1 | E" << 1;
        QTest::newRow("the default programme: RUN 250") << QStringList{} << Countdown(250) + " | E" << 1;
        // Steps 0 to 999 pass at once; the RUN in step 1000 counts its laps
        // and the programme ends past it.
        QTest::newRow("a run past step 1000") << (Repeated("RUN 0", 1000) << "RUN 2") << "R2 | R1 | E" << 1001;
    }
    void programmes()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, calls);
        QFETCH(int, endPosition);
        RunState run;
        const QString trace = Drive(Read(lines), run);
        QCOMPARE(trace, calls);
        QCOMPARE(run.ProgrammePos, endPosition);
        QVERIFY(!run.RunStepActive);
    }

    // A run that ended in the beep being handled (stage 20) takes no step:
    // the programme's place stays where it was.
    void anEndedRunTakesNoStep()
    {
        const TestProgramme programme = Read({"RUN 3", "REST 10"});
        RunState run;
        run.Running = false;
        run.ProgrammePos = 0;
        run.RunStepActive = true;
        run.RunLapsLeft = 1;
        ProgrammeStepper steps(run, programme);
        QVERIFY(!steps.Next());
        QCOMPARE(run.ProgrammePos, 0);
        QCOMPARE(run.RunLapsLeft, 1);
        QVERIFY(run.RunStepActive);
    }
};

QTEST_GUILESS_MAIN(TestProgrammeStepper)
#include "test_programme_stepper.moc"
