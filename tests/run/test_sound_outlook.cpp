// What the end of a rest will sound like, worked out ahead: the signal to
// run, and the enter cue of a rest that follows at once.

#include "definitions/programme.h"
#include "run/sound_outlook.h"
#include "support/programme_steps.h"

#include <QTest>

using testsupport::Programme;

class TestSoundOutlook : public QObject {
    Q_OBJECT
private slots:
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
