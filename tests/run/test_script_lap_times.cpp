// A script runs at its own speeds whatever the system's language: CTest runs
// this program under C, de_DE.UTF-8 (a decimal comma) and en_US.UTF-8. Qt
// gives the C library the locale of LANG, so a number read or written
// through it would change with the system.

#include "run/run_fixture.h"

#include "definitions/script_settings.h"
#include "platform/locale_facts.h"

#include <QApplication>
#include <QTest>
#include <clocale>

using runtest::Window;

namespace {

// The log of a run of the first stages of a script, one lap each.
QByteArray RunLog(const QByteArray& script)
{
    Window w({{"Locale Script.txt", script}});
    w.Choose("Locale Script");
    for (int stage = 1; stage <= 3; ++stage)
        w->Settings.StageLaps[std::size_t(stage)] = 1;
    w.Program({{'R', 3}});
    w.Start();
    w.Beeps(3);
    w.Form.reset();
    return w.Folder.Read("test.txt");
}

} // namespace

class TestScriptLapTimes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The run under a named locale must really have it, or this program
    // proves nothing there.
    void theLocaleIsTheSystems()
    {
        const QByteArray lang = qgetenv("KV_EXPECT_LANG");
        if (lang.isEmpty())
            QSKIP("run without a named locale");
        const char* const point = std::localeconv()->decimal_point;
        QVERIFY2(QByteArray(point) == (lang.startsWith("de_DE") ? "," : "."),
                 "the C library did not take the locale: generate it (see scripts/common.sh)");
    }

    void speedsReadTheSameEverywhere_data()
    {
        QTest::addColumn<QByteArray>("speed");
        QTest::newRow("point") << QByteArray("8.5");
        QTest::newRow("comma") << QByteArray("8,5");
        QTest::newRow("comma and a remark") << QByteArray("8,5 ; juniors");
    }
    void speedsReadTheSameEverywhere()
    {
        QFETCH(QByteArray, speed);
        const QByteArray log =
            RunLog("Slow start\r\nSTAGE1SPEED = " + speed + "\r\nSTAGE2SPEED = 9.5\r\nSTAGE3SPEED = 10,5\r\n");
        // 20 m at 8.5, 9.5 and 10.5 km/h.
        QVERIFY2(log.contains("\r\nStage 1   Interval 8.471\r\n"), log.constData());
        QVERIFY2(log.contains("\r\nStage 2   Interval 7.579\r\n"), log.constData());
        QVERIFY2(log.contains("\r\nStage 3   Interval 6.857\r\n"), log.constData());
    }

    // Every half-km/h stage of the shipped script runs at its speed: the
    // beep timer's period is the lap time to the millisecond.
    void standardScriptStages()
    {
        Window w;
        TForm1& f = *w;
        w.Choose("Standard Beeptest Script");
        for (int stage = 1; stage <= 21; ++stage) {
            QCOMPARE(f.Settings.StageSpeed[std::size_t(stage)], StandardStageSpeed[std::size_t(stage)]);
            const double lapTime = 20.0 / (double(StandardStageSpeed[std::size_t(stage)]) / 3.6);
            QVERIFY2(std::fabs(double(f.Schedule.LapTime[std::size_t(stage)]) - lapTime) < 1e-5,
                     qPrintable(QString("stage %1").arg(stage)));
        }
        w.Program({{'S', 3}, {'R', 250}});
        w.Start();
        QCOMPARE(f.Beeps.Interval(), 7579);
    }

    // What a person reads: the lap distance as the coach writes it, with
    // the system's separator where it has decimals.
    void titleSaysTheLapDistance_data()
    {
        QTest::addColumn<QByteArray>("distance");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << QByteArray("20") << "20";
        QTest::newRow("a fraction") << QByteArray("22.5") << "22.5";
    }
    void titleSaysTheLapDistance()
    {
        QFETCH(QByteArray, distance);
        QFETCH(QString, shown);
        shown.replace('.', QLatin1Char(environment::Locale().DecimalSeparator));
        Window w({{"Locale Script.txt", "Title\r\nLAPDISTANCE = " + distance + "\r\n"}});
        w.Choose("Locale Script");
        QVERIFY2(w->windowTitle().startsWith("Korvalindesset  " + shown + " metres   "), qPrintable(w->windowTitle()));
    }
};

QTEST_MAIN(TestScriptLapTimes)
#include "test_script_lap_times.moc"
