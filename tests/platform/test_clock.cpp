// The clock seam: the counter and the calendar answer from the fake while it
// lives and from the real clocks again when it goes, also when fakes go in
// another order than they came.

#include "platform/clock.h"

#include <QDateTime>
#include <QTest>
#include <memory>

namespace {

QDateTime At(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0));
}

} // namespace

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void theFakeAnswersForCounterAndCalendar()
    {
        {
            clock_source::ClockFake fake;
            fake.Ticks = [] { return std::int64_t(42); };
            fake.Facts = clock_source::Counter{true, 1000};
            fake.LocalTime = [] { return At(13, 23); };
            QCOMPARE(clock_source::Now(), std::int64_t(42));
            QCOMPARE(clock_source::TicksPerSecond(), std::int64_t(1000));
            QCOMPARE(clock_source::LocalNow(), At(13, 23));
            QCOMPARE(clock_source::Today(), QDate(2026, 12, 13));
        }
        // Gone: the real clocks answer.
        QCOMPARE(clock_source::TicksPerSecond(), std::int64_t(1000000000));
        QVERIFY(qAbs(clock_source::LocalNow().secsTo(QDateTime::currentDateTime())) < 60);
    }

    // A fake of the calendar alone leaves the real counter running.
    void anEmptyPartStaysReal()
    {
        clock_source::ClockFake fake;
        fake.LocalTime = [] { return At(1, 12); };
        const std::int64_t before = clock_source::Now();
        QTest::qWait(2);
        QVERIFY(clock_source::Now() > before);
        QCOMPARE(clock_source::TicksPerSecond(), std::int64_t(1000000000));
        QCOMPARE(clock_source::Today(), QDate(2026, 12, 1));
    }

    void fakesNestAndCanGoInAnyOrder()
    {
        auto outer = std::make_unique<clock_source::ClockFake>();
        outer->LocalTime = [] { return At(1, 0); };
        auto inner = std::make_unique<clock_source::ClockFake>();
        inner->LocalTime = [] { return At(2, 0); };
        QCOMPARE(clock_source::Today().day(), 2);
        outer.reset(); // the covered one goes first: the inner still answers
        QCOMPARE(clock_source::Today().day(), 2);
        inner.reset();
        QCOMPARE(clock_source::Today(), QDate::currentDate());
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
