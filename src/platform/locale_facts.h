#pragma once
// The locale facts the program uses: how dates and decimal numbers are
// written. Taken from the system locale at start-up; tests set them directly.

#include <QDate>
#include <QString>
#include <string>

class QLocale;

namespace environment {

struct LocaleFacts {
    QString ShortDatePattern = "dd/MM/yyyy"; // numeric, four-digit year
    // The pattern a date is saved with: the short-date pattern with the day
    // before the month ("MM/dd/yyyy" saves as "dd/MM/yyyy"), so that every
    // team file is day-first or year-first whatever system wrote it.
    QString SavedDatePattern = "dd/MM/yyyy";
    char DateSeparator = '/';
    char DecimalSeparator = '.';
};

const LocaleFacts& Locale();
void SetLocale(const LocaleFacts& facts);

// Derives the facts from a locale: the locale's day/month/year order and its
// one separator character, always a four-digit year; a short format that is
// not purely numeric falls back to dd/MM/yyyy.
LocaleFacts LocaleFactsFor(const QLocale& locale);
// Sets the facts from the user's default locale.
void ApplySystemLocale();

// A date as the program saves it (SavedDatePattern), as 8-bit text.
std::string FormatShortDate(const QDate& date);

} // namespace environment
