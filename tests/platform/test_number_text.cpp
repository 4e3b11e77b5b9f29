/*
 * Checks the number text helpers: half-to-even rounding that throws ConvertError on values it
 * cannot round, strict integer parsing with a fixed error text, lenient leading-number parsing,
 * and fixed-width, scientific and general output. A further slot checks that the C library took
 * the locale named in KV_EXPECT_LANG, since the same rows must hold when the program runs under a
 * decimal comma.
 */
#include "platform/errors.h"
#include "platform/number_text.h"

#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        // Exact halves go to the even neighbour, so 0.5 becomes 0, 2.5 becomes 2 and -1.5 becomes
        // -2.
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        // 67.5 rounds up to the even 68, while 112.5 rounds down to the even 112.
        QTest::newRow("67.5 (22.5 m x 3)") << 67.5 << qint64(68);
        QTest::newRow("112.5 (22.5 m x 5)") << 112.5 << qint64(112);
        QTest::newRow("9000.0") << 9000.0 << qint64(9000);
        // Not a tie, so it rounds to the nearest value, 7579.
        QTest::newRow("7578.9475") << 7578.9475 << qint64(7579);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(numtext::RoundHalfEven(value), expected);
    }

    void roundRefusesNonFinite()
    {
        // 1e300 is finite but far outside qint64, and it is refused like infinity and NaN.
        for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e300}) {
            QVERIFY_THROWS_EXCEPTION(ConvertError, numtext::RoundHalfEven(bad));
        }
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "10" << true << 10;
        QTest::newRow("leading blanks") << "  7" << true << 7;
        QTest::newRow("sign") << "-12" << true << -12;
        // A leading $ marks hexadecimal: $1F is 1×16+15 = 31.
        QTest::newRow("hex") << "$1F" << true << 31;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // One past the int maximum is refused rather than wrapped.
        QTest::newRow("too big") << "2147483648" << false << 0;
        QTest::newRow("unit after") << "10s" << false << 0;
        // Leading blanks are allowed but trailing ones are not.
        QTest::newRow("trailing blank") << "10 " << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("word") << "RUN" << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, expected);
        if (valid) {
            QCOMPARE(numtext::StrToInt(text.toStdString()), expected);
        } else {
            try {
                numtext::StrToInt(text.toStdString());
                QFAIL("no error");
            } catch (const ConvertError& e) {
                // The message quotes the offending text as given, also when it is empty.
                QCOMPARE(QString(e.what()), "'" + text + "' is not a valid integer value");
            }
        }
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<double>("real");
        // Parsing stops at the first character that cannot continue the number. Text with no
        // number gives 0.
        QTest::newRow("7 laps") << "7 laps" << 7 << 7.0;
        QTest::newRow("8.5") << "8.5" << 8 << 8.5;
        QTest::newRow("x") << "x" << 0 << 0.0;
        QTest::newRow("empty") << "" << 0 << 0.0;
        QTest::newRow("+5") << "+5" << 5 << 5.0;
        QTest::newRow("-3.25") << "-3.25" << -3 << -3.25;
        QTest::newRow("9.5 KM/H") << "9.5 KM/H" << 9 << 9.5;
        // LeadingInt stops at the point and gives 1, while LeadingReal takes the exponent and
        // gives 150.
        QTest::newRow("1.5E2") << "1.5E2" << 1 << 150.0;
        // An E with no digits after it is not an exponent, so the value stays 2.
        QTest::newRow("2E") << "2E" << 2 << 2.0;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(double, real);
        QCOMPARE(numtext::LeadingInt(text.toStdString()), integer);
        QCOMPARE(numtext::LeadingReal(text.toStdString()), real);
    }

    void formats_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Sign column (a blank when positive), one digit, point, 14 digits, E, exponent sign and 4
        // exponent digits: 1+1+1+14+1+1+4 = 23 characters.
        QTest::newRow("sci 3579545") << QString::fromStdString(numtext::Scientific23(3579545.0))
                                     << " 3.57954500000000E+0006";
        QTest::newRow("sci zero") << QString::fromStdString(numtext::Scientific23(0.0)) << " 0.00000000000000E+0000";
        QTest::newRow("sci negative small")
            << QString::fromStdString(numtext::Scientific23(-0.0125)) << "-1.25000000000000E-0002";
        // Width 8 with 6 decimals: 3.579545 fills exactly 8 characters.
        QTest::newRow("8:6 of 3.579545") << QString::fromStdString(numtext::FixedWidth(3.579545, 8, 6)) << "3.579545";
        QTest::newRow("8:6 of 1") << QString::fromStdString(numtext::FixedWidth(1.0, 8, 6)) << "1.000000";
        QTest::newRow("4:3 of 9") << QString::fromStdString(numtext::FixedWidth(9.0, 4, 3)) << "9.000";
        QTest::newRow("general 20") << QString::fromStdString(numtext::General(20.0f)) << "20";
        QTest::newRow("general 15.5") << QString::fromStdString(numtext::General(15.5f)) << "15.5";
        // Widening 18.288f to double exposes the float's error, which shows in the 15 significant
        // digits printed.
        QTest::newRow("general 18.288f") << QString::fromStdString(numtext::General(double(18.288f)))
                                         << "18.2880001068115";
        QTest::newRow("general 999999") << QString::fromStdString(numtext::General(999999.0)) << "999999";
        // The last argument picks the decimal separator that is written.
        QTest::newRow("general comma") << QString::fromStdString(numtext::General(15.5, 15, ',')) << "15,5";
        // Past what the digits can show plainly, the output switches to an exponent form with no
        // plus sign or padding.
        QTest::newRow("general 1e20") << QString::fromStdString(numtext::General(1e20)) << "1E20";
        QTest::newRow("fixed comma") << QString::fromStdString(numtext::Fixed(45.2, 2, ',')) << "45,20";
    }
    // CTest runs this program under de_DE.UTF-8 too, where the C library's
    // printf and strtod take a comma: the rows above must hold there.
    void theLocaleIsTheSystems()
    {
        const QByteArray lang = qgetenv("KV_EXPECT_LANG");
        if (lang.isEmpty())
            QSKIP("run without a named locale");
        // This checks the C library's own decimal point, so a locale that was never generated
        // fails here rather than in the value checks below.
        QVERIFY2(QByteArray(std::localeconv()->decimal_point) == (lang.startsWith("de_DE") ? "," : "."),
                 "the C library did not take the locale: generate it (see scripts/common.sh)");
        QCOMPARE(numtext::LeadingReal("8.5"), 8.5);
        // With the second argument true, a comma is read as the decimal point. Without it, parsing
        // stops at the comma and gives 8.
        QCOMPARE(numtext::LeadingReal("8,5", true), 8.5);
        QCOMPARE(numtext::LeadingReal("8,5"), 8.0);
        QCOMPARE(numtext::LeadingReal("-1.5e-3"), -0.0015);
    }

    void formats()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
        // The width check applies only to the scientific rows that have a fixed 23-character form.
        if (QTest::currentDataTag() == QByteArray("sci 3579545") || QTest::currentDataTag() == QByteArray("sci zero"))
            QCOMPARE(actual.size(), 23);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
