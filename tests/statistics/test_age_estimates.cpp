// Which VO2 max estimate a saved result gets for the player's age, and its
// health zone: the junior equation only from 6 to 17 and only on the
// standard 20 m test (untagged results included), a zone only from 10 with
// a sex.

#include "statistics/age_estimates.h"

#include <QtTest>

// Runs EstimateForResult once for each row of estimates_data. Every row shares the same recorded
// figure "30,10" and the same test day, so a row differs only in birth date, sex letter, stage:lap
// and script tag, and each expectation shows which estimate was chosen.
class TestAgeEstimates : public QObject {
    Q_OBJECT
private slots:
    // Each row names its inputs first and its four expected outputs after them. An absent output
    // is written as -1 or as an empty string, so one comparison covers both "present" and "none".
    void estimates_data()
    {
        QTest::addColumn<QString>("born");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("stageLap");
        QTest::addColumn<QString>("tag");
        // -1 is matched against e.Age.value_or(-1), so it means no age could be worked out.
        QTest::addColumn<int>("age"); // -1: none
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("vo2"); // two decimals; empty: none
        QTest::addColumn<QString>("zone");
        // The expected source name when the junior equation applies; "recorded" means the saved
        // figure was used as it stands.
        const QString junior = "junior 20 m (1988)";
        // Tested on 2026-03-19.
        QTest::newRow("14, girl, untagged") << "2012-03-04"
                                            << "F"
                                            << "9:7"
                                            << "" << 14 << junior << "50.21"
                                            << "Healthy";
        // The same girl at 8:2 with the standard script tag still gets the junior figure, 47.52,
        // so the tag keeps her on the standard 20 m test.
        QTest::newRow("14, girl, standard script") << "2012-03-04"
                                                   << "F"
                                                   << "8:2"
                                                   << "Standard_Beeptest_Script" << 14 << junior << "47.52"
                                                   << "Healthy";
        // A second tag that the expectation also treats as the standard 20 m test.
        QTest::newRow("published table script") << "2012-03-04"
                                                << "F"
                                                << "8:2"
                                                << "Published_Table_Script" << 14 << junior << "47.52"
                                                << "Healthy";
        QTest::newRow("6, first junior year") << "2020-01-01"
                                              << "M"
                                              << "2:3"
                                              << "" << 6 << junior << "44.81"
                                              << "";
        // Born five months later, the boy is 5 on the test day and below the junior range. The
        // recorded "30,10" therefore comes back as 30.10.
        QTest::newRow("5, too young: recorded") << "2020-06-01"
                                                << "M"
                                                << "2:3"
                                                << "" << 5 << "recorded"
                                                << "30.10"
                                                << "";
        QTest::newRow("17, last junior year, boy") << "2008-07-01"
                                                   << "M"
                                                   << "5:1"
                                                   << "" << 17 << junior << "34.30"
                                                   << "High risk";
        // At 18 the junior equation stops and the recorded figure is used, but a zone is still
        // given.
        QTest::newRow("18, adult: recorded, adult zone") << "2007-12-01"
                                                         << "M"
                                                         << "5:1"
                                                         << "" << 18 << "recorded"
                                                         << "30.10"
                                                         << "High risk";
        // An intermittent test's tag falls back to the recorded figure and gives no zone, even for
        // a 14-year-old with a sex.
        QTest::newRow("intermittent test: recorded, no zone") << "2012-03-04"
                                                              << "F"
                                                              << "9:7"
                                                              << "IRTL1_Script" << 14 << "recorded"
                                                              << "30.10"
                                                              << "";
        // Stage 1 not completed yields neither a source, nor a figure, nor a zone.
        QTest::newRow("stage 1 not completed: no figure") << "2012-03-04"
                                                          << "F"
                                                          << "1:5"
                                                          << "" << 14 << ""
                                                          << ""
                                                          << "";
        // With no birth date there is no age, so the result is the recorded figure and has no
        // zone, even with a sex.
        QTest::newRow("no birth: recorded, no zone") << ""
                                                     << "F"
                                                     << "9:7"
                                                     << "" << -1 << "recorded"
                                                     << "30.10"
                                                     << "";
        // An empty sex letter still allows the junior figure but never a zone.
        QTest::newRow("no sex: no zone") << "2012-03-04"
                                         << ""
                                         << "9:7"
                                         << "" << 14 << junior << "50.21"
                                         << "";
    }
    void estimates()
    {
        QFETCH(QString, born);
        QFETCH(QString, sex);
        QFETCH(QString, stageLap);
        QFETCH(QString, tag);
        QFETCH(int, age);
        QFETCH(QString, source);
        QFETCH(QString, vo2);
        QFETCH(QString, zone);
        const PlayerDetails details{born.toStdString(), SexOfLetter(sex.toStdString())};
        // The fixed date, rather than today, keeps the ages in the rows stable.
        const AgeAwareEstimate e =
            EstimateForResult(stageLap.toStdString(), "30,10", tag.toStdString(), details, QDate(2026, 3, 19));
        QCOMPARE(e.Age.value_or(-1), age);
        QCOMPARE(QString::fromStdString(EstimateSourceName(e.Source)), source);
        // Two decimals make the float comparable as text; an absent value becomes the empty
        // string.
        QCOMPARE(e.Vo2 ? QString::number(*e.Vo2, 'f', 2) : QString(), vo2);
        QCOMPARE(e.Zone ? QString::fromStdString(HealthZoneText(*e.Zone)) : QString(), zone);
    }
};

// The estimates need no widgets, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestAgeEstimates)
#include "test_age_estimates.moc"
