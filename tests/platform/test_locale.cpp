/*
 * Checks the date and decimal facts drawn from a locale. For fixed locales the data rows give the
 * shown short date pattern, the date and decimal separators, and the saved pattern, which is kept
 * day before month or year first. For the process's own locale it checks that a saved date is
 * digits only and reads back, and, when KV_EXPECT_LANG names a locale, that the run really took
 * it.
 */
#include "platform/locale_facts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

class TestLocale : public QObject {
    Q_OBJECT
private slots:
    void shortDatePattern_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<char>("separator");
        QTest::addColumn<char>("decimal");
        QTest::addColumn<QString>("saved"); // day before month, or year first
        QTest::newRow("C has month names") << "C"
                                           << "dd/MM/yyyy" << '/' << '.' << "dd/MM/yyyy";
        QTest::newRow("en_GB") << "en_GB"
                               << "dd/MM/yyyy" << '/' << '.' << "dd/MM/yyyy";
        // US order is month first on screen, but the saved pattern is still day first, so saved
        // text does not depend on that order.
        QTest::newRow("en_US") << "en_US"
                               << "MM/dd/yyyy" << '/' << '.' << "dd/MM/yyyy";
        QTest::newRow("de_DE") << "de_DE"
                               << "dd.MM.yyyy" << '.' << ',' << "dd.MM.yyyy";
        QTest::newRow("nl_NL") << "nl_NL"
                               << "dd-MM-yyyy" << '-' << ',' << "dd-MM-yyyy";
        QTest::newRow("sv_SE") << "sv_SE"
                               << "yyyy-MM-dd" << '-' << ',' << "yyyy-MM-dd";
    }
    void shortDatePattern()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(char, separator);
        QFETCH(char, decimal);
        // LocaleFactsFor takes the QLocale directly, so each row is tested without changing the
        // process locale.
        const auto facts = environment::LocaleFactsFor(QLocale(locale));
        QCOMPARE(facts.ShortDatePattern, pattern);
        QCOMPARE(facts.DateSeparator, separator);
        QCOMPARE(facts.DecimalSeparator, decimal);
        // QTEST reads the saved column itself, so it needs no QFETCH above.
        QTEST(facts.SavedDatePattern, "saved");
    }

    // Whatever LANG says, a saved date is day, month and four-digit year in
    // digits with exactly two separators, and it reads back.
    void systemLocaleIsNumeric()
    {
        // ApplySystemLocale must run before Locale() so that the facts come from the environment.
        environment::ApplySystemLocale();
        const auto& facts = environment::Locale();
        // The backreference \2 forces both separators to be the same character.
        QVERIFY2(
            QRegularExpression("^(dd|MM|yyyy)(.)(dd|MM|yyyy)\\2(dd|MM|yyyy)$").match(facts.ShortDatePattern).hasMatch(),
            qPrintable(facts.ShortDatePattern));
        // Day 12 and month 3 differ, so a swapped order shows up; under en_US the saved text is
        // 12/03/2026.
        const QDate date(2026, 3, 12);
        const std::string text = environment::FormatShortDate(date);
        QCOMPARE(int(std::count(text.begin(), text.end(), facts.DateSeparator)), 2);
        QVERIFY(text.find(' ') == std::string::npos);
        QCOMPARE(QDate::fromString(QString::fromStdString(text), facts.SavedDatePattern), date);

        // The run under a named LANG must really have taken that locale.
        const QByteArray lang = qgetenv("KV_EXPECT_LANG");
        // With KV_EXPECT_LANG empty or naming another locale, none of these extra checks run.
        if (lang.startsWith("de_DE"))
            QCOMPARE(facts.ShortDatePattern, QString("dd.MM.yyyy"));
        else if (lang.startsWith("en_US")) {
            QCOMPARE(facts.ShortDatePattern, QString("MM/dd/yyyy"));
            QCOMPARE(text, std::string("12/03/2026")); // saved day first
        } else if (lang.startsWith("ja_JP"))
            QCOMPARE(facts.ShortDatePattern, QString("yyyy/MM/dd"));
    }
};

QTEST_GUILESS_MAIN(TestLocale)
#include "test_locale.moc"
