// What a typed shirt number does, decided without a window: recorded,
// asked about first, refused, or opened for correction; what a result
// recorded before the first beep carries; which weights the editor keeps.

#include "teams/players_rewrite.h"
#include "teams/recorded_results.h"
#include "teams/shirt_numbers.h"

#include <QTest>

namespace {

// Ann 7 (a result), Bob 8, Cy 9 (not taking part), Dee 07, Eve 12.
PlayerRoster Squad()
{
    PlayerRoster roster;
    const char* names[] = {"Ann", "Bob", "Cy", "Dee", "Eve"};
    const char* numbers[] = {"7", "8", "9", "07", "12"};
    for (int k = 0; k < 5; ++k) {
        roster.Slots[std::size_t(k)].Name = names[k];
        roster.Slots[std::size_t(k)].Number = numbers[k];
        roster.Slots[std::size_t(k)].Caption = names[k];
    }
    roster.PlayersCount = 5;
    roster.Slots[2].TakingPart = false;
    // Eve gets stage 3, lap 2, which is the "3:2" quoted in the "has a result" row's message.
    PutResult(roster.Slots[4], ResultAt(3, 2.0f, 20.0f, 25.0f, 20.0f, ""));
    return roster;
}

} // namespace

class TestNumberEntry : public QObject {
    Q_OBJECT
private slots:
    void enterShirtNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("again");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("message");
        using K = NumberEntry::Kind;
        QTest::newRow("nothing typed") << " " << true << false << int(K::Nothing) << 0 << "";
        QTest::newRow("recorded") << "8" << true << false << int(K::Record) << 2 << "";
        QTest::newRow("unknown") << "31" << true << false << int(K::Refused) << 0 << "31: no player has this number";
        // Ann's "7" and Dee's "07" both match a typed 7, so the numbers are compared by value
        // rather than as text, and a shared number is refused with slot 0.
        QTest::newRow("shared") << "7" << true << false << int(K::Refused) << 0 << "7: Ann and Dee share this number";
        // Slot is one-based, while Squad's array is zero-based: Bob at index 1 is slot 2, Cy at
        // index 2 is slot 3 and Eve at index 4 is slot 5. A refusal that still names one player
        // keeps that player's slot, as Cy does here.
        QTest::newRow("not taking part") << "9" << true << false << int(K::Refused) << 3 << "9: Cy is not taking part";
        // Exclusion outranks everything: even after the run, with Enter pressed again, Cy is
        // refused rather than opened for correction.
        QTest::newRow("not taking part, after the run")
            << "9" << false << true << int(K::Refused) << 3 << "9: Cy is not taking part";
        // During a run, a player who already has a result is only asked about on the first Enter.
        // The second Enter (again = true) records over it, and outside a run the same number opens
        // the result for correction.
        QTest::newRow("has a result: asked")
            << "12" << true << false << int(K::AskAgain) << 5 << "12: Eve has 3:2 already. Enter again replaces it";
        QTest::newRow("has a result, Enter again") << "12" << true << true << int(K::Record) << 5 << "";
        QTest::newRow("after the run") << "12" << false << false << int(K::Correct) << 5 << "";
    }
    void enterShirtNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, running);
        QFETCH(bool, again);
        QFETCH(int, kind);
        QFETCH(int, slot);
        QFETCH(QString, message);
        // Squad() is built fresh for each row, so no row's outcome depends on another's.
        const NumberEntry entry = EnterShirtNumber(Squad(), typed.toStdString(), running, again);
        QCOMPARE(int(entry.What), kind);
        QCOMPARE(entry.Slot, slot);
        QCOMPARE(QString::fromStdString(entry.Message), message);
    }

    // Before the first beep there is no VO2 max estimate: the result says
    // N/A, as the track does, never 0.00.
    void noEstimateBeforeTheFirstBeep()
    {
        QCOMPARE(ResultAt(1, 0.0f, 0.0f, 0.0f, 20.0f, "").Vo2, NoVo2Estimate);
        // With no lap run yet the score still reads stage:lap, here "1:0".
        QCOMPARE(ResultAt(1, 0.0f, 0.0f, 0.0f, 20.0f, "").Score, std::string("1:0"));
        QVERIFY(ResultAt(1, 1.0f, 1.0f, 17.56f, 20.0f, "").Vo2 != NoVo2Estimate);
    }

    void weightsAreWholeKilograms_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<bool>("kept");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("digits") << "70" << true;
        QTest::newRow("padded") << " 70 " << true;
        QTest::newRow("a letter") << "70o" << false;
        QTest::newRow("a point") << "7.5" << false;
        QTest::newRow("negative") << "-70" << false;
    }
    void weightsAreWholeKilograms()
    {
        QFETCH(QString, weight);
        QFETCH(bool, kept);
        // An empty string from WeightProblem means the weight is kept, so surrounding blanks pass
        // but a letter, a decimal point or a minus sign do not.
        QCOMPARE(WeightProblem(weight.toStdString()).empty(), kept);
    }
};

QTEST_GUILESS_MAIN(TestNumberEntry)
#include "test_number_entry.moc"
