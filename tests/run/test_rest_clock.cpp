// The two timers of a rest: their intervals for rests long and short, a pause
// that freezes what is left of the rest and of its exit cue, and the
// conversion of counter ticks to timer milliseconds.

#include "platform/clock.h"
#include "run/rest_clock.h"
#include "support/manual_clock.h"

#include <QTest>
#include <QTimer>
#include <climits>
#include <utility>
#include <vector>

namespace {
constexpr std::int64_t Frequency = 1000000; // a counter of microseconds

struct Timers {
    QTimer Rest;
    QTimer ExitCue;
    RestClock Clock;
    Timers() { Clock.Attach(&Rest, &ExitCue); }
};
} // namespace

class TestRestClock : public QObject {
    Q_OBJECT
private slots:
    // A rest's timer runs for the whole rest; its exit cue 2.5 s less, and
    // not at all when that leaves no time.
    void aRestBegins_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("restMs");
        QTest::addColumn<int>("cueMs"); // -1: no exit cue
        QTest::newRow("10 s") << 10 << 10000 << 7500;
        QTest::newRow("3 s: the cue after 0.5 s") << 3 << 3000 << 500;
        QTest::newRow("2 s: no cue") << 2 << 2000 << -1;
        QTest::newRow("1 s: no cue") << 1 << 1000 << -1;
        QTest::newRow("longer than a timer can wait") << 3000000 << INT_MAX << INT_MAX;
    }
    void aRestBegins()
    {
        QFETCH(int, seconds);
        QFETCH(int, restMs);
        QFETCH(int, cueMs);
        testsupport::ManualClock clock(Frequency);
        clock.AdvanceSeconds(5);
        Timers t;
        t.Clock.Begin(seconds);
        QVERIFY(t.Clock.Resting());
        QVERIFY(t.Rest.isActive());
        QVERIFY(t.Rest.isSingleShot());
        QCOMPARE(t.Rest.interval(), restMs);
        QCOMPARE(t.Clock.EndTicks(), clock.Ticks() + std::int64_t(seconds) * Frequency);
        QCOMPARE(t.ExitCue.isActive(), cueMs >= 0);
        QCOMPARE(t.Clock.ExitCuePending(), cueMs >= 0);
        if (cueMs >= 0) {
            QCOMPARE(t.ExitCue.interval(), cueMs);
            QCOMPARE(t.Clock.ExitCueTicks(), t.Clock.EndTicks() - 2500000);
        }
    }

    // A pause keeps what is left of the rest and of its cue, however long it
    // lasts; attaching the timers again (every handler does) keeps them too.
    void aPauseFreezesTheRest()
    {
        testsupport::ManualClock clock(Frequency);
        Timers t;
        t.Clock.Begin(10);
        clock.AdvanceSeconds(3);
        t.Clock.Attach(&t.Rest, &t.ExitCue);
        QVERIFY(t.Rest.isActive());
        t.Clock.Freeze();
        QVERIFY(!t.Rest.isActive());
        QVERIFY(!t.ExitCue.isActive());

        clock.AdvanceSeconds(60);
        t.Clock.Resume();
        QCOMPARE(t.Rest.interval(), 7000);
        QCOMPARE(t.ExitCue.interval(), 4500);
        QVERIFY(t.ExitCue.isActive());
        QCOMPARE(t.Clock.EndTicks(), clock.Ticks() + 7 * Frequency);

        // Paused again after the cue: only the rest's end is left.
        clock.AdvanceSeconds(4.5);
        t.Clock.ExitCueGiven();
        clock.AdvanceSeconds(1);
        t.Clock.Freeze();
        t.Clock.Resume();
        QCOMPARE(t.Rest.interval(), 1500);
        QVERIFY(!t.ExitCue.isActive());
        QVERIFY(!t.Clock.ExitCuePending());

        clock.AdvanceSeconds(1.5);
        t.Clock.Ended();
        QVERIFY(!t.Clock.Resting());
        QVERIFY(!t.Rest.isActive());
    }

    // Outside a rest a pause and resume start no timer; a rest cancelled by
    // a stop leaves nothing to resume.
    void nothingToResume()
    {
        testsupport::ManualClock clock(Frequency);
        Timers t;
        t.Clock.Freeze();
        t.Clock.Resume();
        QVERIFY(!t.Rest.isActive());
        QVERIFY(!t.ExitCue.isActive());

        t.Clock.Begin(10);
        clock.AdvanceSeconds(2);
        t.Clock.Freeze();
        t.Clock.Cancel();
        t.Clock.Resume();
        QVERIFY(!t.Clock.Resting());
        QVERIFY(!t.Clock.ExitCuePending());
        QVERIFY(!t.Rest.isActive());
        QVERIFY(!t.ExitCue.isActive());
    }

    // A rest that began with a beep handled late is timed from the beep's
    // moment; its exit cue and end are handed in a lead before their
    // moments, each once; the handlers run the display delay after them; a
    // pause withdraws what was handed, and the resume hands it again.
    void aRestIsTimedFromItsBeepAndHandedAhead()
    {
        testsupport::ManualClock clock(Frequency);
        Timers t;
        std::vector<std::pair<char, std::int64_t>> handed;
        int withdrawn = 0;
        RestHandAhead hands;
        hands.ExitCue = [&](std::int64_t ticks) { handed.push_back({'x', ticks}); };
        hands.End = [&](std::int64_t ticks) { handed.push_back({'e', ticks}); };
        hands.Withdraw = [&] { ++withdrawn; };
        t.Clock.SetHandAhead(hands);
        t.Clock.SetDisplayDelay(40000);
        const std::int64_t beep = 20 * Frequency;
        clock.Advance(beep + 12000); // the beep's handler runs 12 ms late
        t.Clock.Begin(5, beep);
        QCOMPARE(t.Clock.EndTicks(), beep + 5 * Frequency);
        QCOMPARE(t.Clock.ExitCueTicks(), beep + 2500000);
        QCOMPARE(t.Rest.interval(), 5000 - 12 + 40);
        QCOMPARE(t.ExitCue.interval(), 2500 - 12 + 40);

        clock.Advance(beep + 2250000 - clock.Ticks() - 1);
        t.Clock.HandAheadDue();
        QVERIFY(handed.empty());
        clock.Advance(1);
        t.Clock.HandAheadDue();
        t.Clock.HandAheadDue();
        QCOMPARE(handed, (std::vector<std::pair<char, std::int64_t>>{{'x', beep + 2500000}}));

        clock.Advance(250000);
        t.Clock.ExitCueGiven();
        clock.Advance(2300000); // 0.2 s before the end
        t.Clock.HandAheadDue();
        QCOMPARE(handed.back(), std::make_pair('e', beep + 5 * Frequency));
        t.Clock.Freeze();
        QCOMPARE(withdrawn, 1);
        t.Clock.HandAheadDue();
        QCOMPARE(handed.size(), std::size_t(2));
        clock.Advance(10 * Frequency);
        t.Clock.Resume();
        t.Clock.HandAheadDue();
        QCOMPARE(handed.back(), std::make_pair('e', clock.Ticks() + 200000));
        QCOMPARE(handed.size(), std::size_t(3));
        QCOMPARE(t.Rest.interval(), 200 + 40);
        t.Clock.Ended();
        t.Clock.Cancel();
        QCOMPARE(withdrawn, 1); // the end was the handler's to take
    }

    void ticksToTimerMs_data()
    {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<int>("ms");
        QTest::newRow("no time left") << qint64(0) << 0;
        QTest::newRow("past the deadline") << qint64(-5000) << 0;
        QTest::newRow("half down to even") << qint64(2500) << 2;
        QTest::newRow("half up to even") << qint64(1500) << 2;
        QTest::newRow("above the half") << qint64(2501) << 3;
        QTest::newRow("seven seconds") << qint64(7 * Frequency) << 7000;
        QTest::newRow("beyond a timer's reach") << qint64(INT64_MAX / 2) << INT_MAX;
    }
    void ticksToTimerMs()
    {
        QFETCH(qint64, ticks);
        QFETCH(int, ms);
        testsupport::ManualClock clock(Frequency);
        QCOMPARE(TicksToTimerMs(ticks), ms);
    }
};

QTEST_GUILESS_MAIN(TestRestClock)
#include "test_rest_clock.moc"
