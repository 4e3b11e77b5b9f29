#pragma once
// Screen size, locale and operating-system facts, one place each. Tests set them.

#include <QDate>
#include <QSize>
#include <QString>
#include <string>

namespace environment {

// Size of the primary screen in pixels (an override when one is set).
QSize ScreenSize();
void SetScreenSizeOverride(QSize size);  // an invalid size removes it

// The locale facts the program uses. Taken from the system locale at
// start-up by ApplySystemLocale(); tests may set them directly.
struct LocaleFacts {
    QString ShortDatePattern = "dd/MM/yyyy";  // numeric, four-digit year
    char DateSeparator = '/';
    char DecimalSeparator = '.';
};

const LocaleFacts& Locale();
void SetLocale(const LocaleFacts& facts);

// Derives the facts from a locale: the locale's day/month/year order and its
// one separator character, always a four-digit year; a short format that is
// not purely numeric falls back to dd/MM/yyyy.
LocaleFacts LocaleFactsFor(const class QLocale& locale);
// Sets the facts from the user's default locale.
void ApplySystemLocale();

// Today's date (an override when one is set, so a test can pass midnight).
QDate Today();
void SetTodayOverride(const QDate& date);  // an invalid date removes it

// A date in the short-date pattern, as 8-bit text.
std::string FormatShortDate(const QDate& date);
// A date text in the short-date pattern; an invalid QDate when it is not one.
QDate ParseShortDate(const std::string& text);

// The folder of the executable, ending in "/" (an override when one is set).
QString ExecutableFolder();
void SetExecutableFolderOverride(const QString& folder);  // empty removes it
bool ExecutableFolderOverridden();

// Operating-system facts for the diagnostic log.
enum class OsFamily { Win9x, WinNT, Other };
struct OsFacts {
    OsFamily Family = OsFamily::Other;
    int Major = 0;
    int Minor = 0;
    std::string OsFolder;      // the operating system's own folder
    std::string SystemFolder;  // where the system keeps its programs
};
OsFacts QueryOs();

}  // namespace environment
