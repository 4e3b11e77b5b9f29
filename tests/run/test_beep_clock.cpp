// The beep timer's schedule: every beep aimed at the start of the period plus
// the exact lap times since, interval changes restarting from the ideal
// moment of the beep in hand, the beeps of a short stall caught up on the
// same schedule, and no burst after the machine slept.

#include "platform/clock.h"
#include "run/beep_clock.h"
#include "support/manual_clock.h"

#include <QTest>
#include <QTimer>
#include <cmath>
#include <vector>

namespace {
constexpr std::int64_t Frequency = 1000000000; // nanoseconds, as the real counter
}

class TestBeepClock : public QObject {
    Q_OBJECT
private slots:
    // 200 laps of 7.5789475 s, each beep handled 3 ms late: the 200th beep is
    // still aimed at 200 lap times after the start, to the nanosecond.
    void noErrorAddsUp()
    {
        testsupport::ManualClock clock(Frequency);
        clock.Advance(123456789);
        QTimer timer;
        BeepClock beeps;
        beeps.Attach(&timer);
        beeps.SetLapTime(7.5789475f);
        QCOMPARE(beeps.Interval(), 7579);
        beeps.Enable();
        const std::int64_t start = clock.Ticks();
        const double lap = double(7.5789475f);
        for (int n = 1; n <= 200; ++n) {
            clock.Advance(beeps.NextTicks() - clock.Ticks() + 3000000);
            beeps.Tick();
            QCOMPARE(beeps.ReferenceTicks(), start + std::llround(n * lap * 1e9));
        }
        QCOMPARE(beeps.NextTicks(), start + std::llround(201 * lap * 1e9));
        // The timer is aimed at the next beep, on the millisecond below it.
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), int((beeps.NextTicks() - clock.Ticks()) / 1000000));
    }

    // A changed interval restarts the period from the ideal moment of the
    // beep being handled; an equal one keeps the beep already aimed.
    void intervalChanges()
    {
        testsupport::ManualClock clock(Frequency);
        QTimer timer;
        BeepClock beeps;
        beeps.Attach(&timer);
        beeps.SetLapTime(9.0f);
        beeps.Enable();
        clock.AdvanceSeconds(9.004);
        beeps.Tick();
        QCOMPARE(beeps.ReferenceTicks(), 9 * Frequency);
        beeps.SetLapTime(8.0f);
        QCOMPARE(beeps.Interval(), 8000);
        QCOMPARE(beeps.NextTicks(), 17 * Frequency);

        beeps.SetLapTime(8.0002f);
        QCOMPARE(beeps.Interval(), 8000);
        QCOMPARE(beeps.NextTicks(), 17 * Frequency);
        clock.AdvanceSeconds(8.0);
        beeps.Tick();
        QCOMPARE(beeps.NextTicks(), 17 * Frequency + std::llround(double(8.0002f) * 1e9));
    }

    // The screen follows the sound: with the output's latency as the display
    // delay, each beep's handler (which changes the texts) runs that much
    // after the beep's moment, while its sound is still handed in ahead of
    // the moment and aimed at it, and the schedule does not slip.
    void theHandlerRunsWhenTheBeepIsHeard()
    {
        for (const std::int64_t delayMs : {0, 35, 150}) {
            testsupport::ManualClock clock(Frequency);
            QTimer timer;
            BeepClock beeps;
            beeps.Attach(&timer);
            std::vector<std::int64_t> handed;
            BeepHandAhead hands;
            hands.Hand = [&handed](std::int64_t ticks) { handed.push_back(ticks); };
            beeps.SetHandAhead(hands);
            beeps.SetLapTime(2.0f);
            beeps.SetDisplayDelay(delayMs * 1000000);
            beeps.Enable();
            const std::int64_t start = clock.Ticks();
            QCOMPARE(timer.interval(), int(2000 + delayMs));
            for (int n = 1; n <= 3; ++n) {
                const std::int64_t moment = start + n * 2 * Frequency;
                clock.Advance(moment - Frequency / 4 - clock.Ticks());
                beeps.HandAheadDue();
                QCOMPARE(handed.back(), moment);
                clock.Advance(moment + delayMs * 1000000 - clock.Ticks());
                beeps.Tick();
                QCOMPARE(beeps.ReferenceTicks(), moment);
                QCOMPARE(beeps.NextTicks(), moment + 2 * Frequency);
                QCOMPARE(timer.interval(), 2000);
            }
            QCOMPARE(handed.size(), std::size_t(3));
        }
    }

    // A stall of 2.5 s with 0.9 s laps: the beeps due in it come at once, one
    // tick each, aimed at their own moments, and every later one is on the
    // schedule of the start.
    void aStallKeepsTheStartsSchedule()
    {
        testsupport::ManualClock clock(Frequency);
        QTimer timer;
        BeepClock beeps;
        beeps.Attach(&timer);
        beeps.SetLapTime(0.9f);
        beeps.Enable();
        const std::int64_t start = clock.Ticks();
        const auto moment = [&](int n) { return start + std::llround(n * double(0.9f) * 1e9); };
        clock.Advance(moment(1) - clock.Ticks());
        beeps.Tick();
        clock.Advance(moment(2) + 2500000000 - clock.Ticks()); // stalled from beep 2 on
        int handled = 0;
        do {
            beeps.Tick();
            ++handled;
            QCOMPARE(beeps.ReferenceTicks(), moment(1 + handled));
            QVERIFY(timer.isActive());
        } while (timer.interval() == 0);
        QCOMPARE(handled, 3); // beeps 2, 3 and 4 were due by then
        QCOMPARE(beeps.NextTicks(), moment(5));
        clock.Advance(moment(5) - clock.Ticks());
        beeps.Tick();
        QCOMPARE(beeps.ReferenceTicks(), moment(5));
    }

    // After the machine slept the schedule starts afresh from now.
    void aLongStallDoesNotBurst()
    {
        testsupport::ManualClock clock(Frequency);
        QTimer timer;
        BeepClock beeps;
        beeps.Attach(&timer);
        beeps.SetLapTime(4.0f);
        beeps.Enable();
        clock.AdvanceSeconds(30);
        beeps.Tick();
        QCOMPARE(beeps.NextTicks(), clock.Ticks() + 4 * Frequency);
    }

    // Enabling an enabled timer changes nothing; a disabled one is not armed
    // again by a tick; a lap time a timer cannot take is not used.
    void enableAndDisable()
    {
        testsupport::ManualClock clock(Frequency);
        QTimer timer;
        BeepClock beeps;
        beeps.Attach(&timer);
        beeps.SetLapTime(9.0f);
        beeps.Enable();
        clock.AdvanceSeconds(2);
        beeps.Enable();
        QCOMPARE(beeps.NextTicks(), 9 * Frequency);
        beeps.Disable();
        QVERIFY(!beeps.Enabled());
        beeps.Tick();
        QVERIFY(!timer.isActive());
        for (float unusable : {0.0f, -4.0f, INFINITY, NAN, 0.0004f, 1e30f}) {
            beeps.SetLapTime(unusable);
            QCOMPARE(beeps.Interval(), 9000);
        }
    }
};

QTEST_GUILESS_MAIN(TestBeepClock)
#include "test_beep_clock.moc"
