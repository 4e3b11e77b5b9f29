// The course a run is planned with at Start follows the beeps exactly: for
// every shipped script the window's own beeps, rests and programme pass
// through the course's points one by one, and the finisher's result is the
// last of them in the form the chart tops the run with.

#include "run_fixture.h"

#include <QTest>

using runtest::Window;

class TestRunCourse : public QObject {
    Q_OBJECT
private slots:
    void followsTheBeeps_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("startStage");
        QTest::addColumn<QString>("finish");
        QTest::newRow("standard") << "Standard Beeptest Script" << 1 << "20:15";
        QTest::newRow("published table, from 18") << "Published Table Script" << 18 << "20:16";
        QTest::newRow("IRTL1") << "IRTL1 Script" << 1 << "15:16";
        QTest::newRow("IRTL2") << "IRTL2 Script" << 1 << "12:16";
    }
    void followsTheBeeps()
    {
        QFETCH(QString, script);
        QFETCH(int, startStage);
        QFETCH(QString, finish);
        Window w;
        w.Choose(script);
        w->StartStage = startStage;
        w.Start();
        const RunCourse& course = w->Course;
        QVERIFY(course.Planned());
        std::size_t beeps = 0;
        auto same = [&w](const CoursePoint& p) {
            return p.Stage == w->Run.Stage && p.LapInStage == w->Run.LapInStage && p.TotalLaps == w->Run.TotalLaps &&
                   p.Vo2Max == w->Run.Vo2Max;
        };
        QVERIFY(same(course.Points().front()));
        while (w->Run.Running && beeps < course.Points().size()) {
            if (w->Run.Resting) {
                w->RestTimerTimer();
                continue;
            }
            w.Beeps(1);
            ++beeps;
            QVERIFY2(same(course.Points()[beeps]), qPrintable(QString("beep %1").arg(beeps)));
        }
        QVERIFY(!w->Run.Running);
        QCOMPARE(beeps + 1, course.Points().size());
        const CoursePoint end = course.Finish();
        QCOMPARE(QString("%1:%2").arg(end.Stage).arg(end.LapInStage), finish);
        QCOMPARE(end.TotalLaps, w->Run.TotalLaps);
        QCOMPARE(end.Vo2Max, w->Run.Vo2Max);
        QCOMPARE(course.TestTag(), QString(script).replace(' ', '_').toStdString());
    }

    // After a Stop only the moments the run got to can be set.
    void stoppedRunLimitsCorrections()
    {
        Window w;
        w.Start();
        w.Beeps(9); // 2:2
        w.Start();  // Stop
        const RunCourse& course = w->Course;
        QVERIFY(course.HasEnded());
        QVERIFY(course.Find(2, 2).Point.has_value());
        QCOMPARE(course.Find(1, 0).Point->TotalLaps, 0.0f);
        QCOMPARE(course.Find(2, 3).Problem, std::string("In this run stage 2 went from lap 0 to lap 2."));
        QCOMPARE(course.Find(1, 7).Problem, std::string("In this run stage 1 went from lap 0 to lap 6."));
        QCOMPARE(course.Find(3, 0).Problem, std::string("This run went from 1:0 to 2:2; it had no stage 3."));
        QCOMPARE(course.EndPoint().TotalLaps, 9.0f);
    }
};

QTEST_MAIN(TestRunCourse)
#include "test_run_course.moc"
