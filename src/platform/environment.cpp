/*
 * Holds the program's view of screen size, executable folder, locale facts and today's date. Each
 * is a function-local static that a setter overrides for tests. LocaleFactsFor reduces a locale's
 * short date format to a numeric pattern with one ASCII separator and a four-digit year.
 * FormatShortDate and ParseShortDate both use that pattern, so a date written and read back
 * agrees. QueryOs gathers version and folder facts for each platform.
 */
#include "platform/environment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QDir>
#include <QOperatingSystemVersion>

namespace environment {

namespace {

QSize& ScreenOverride()
{
    // A default QSize is invalid, so there is no override until one is set.
    static QSize size;
    return size;
}

LocaleFacts& Facts()
{
    static LocaleFacts facts;
    return facts;
}

}  // namespace

QSize ScreenSize()
{
    if (ScreenOverride().isValid())
        return ScreenOverride();
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->size();
    // This fixed size is used when Qt reports no primary screen.
    return QSize(1280, 1024);
}

void SetScreenSizeOverride(QSize size) { ScreenOverride() = size; }

namespace {
QString& FolderOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

QString ExecutableFolder()
{
    QString folder = FolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : FolderOverride();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

void SetExecutableFolderOverride(const QString& folder) { FolderOverride() = folder; }
bool ExecutableFolderOverridden() { return !FolderOverride().isEmpty(); }

const LocaleFacts& Locale() { return Facts(); }
void SetLocale(const LocaleFacts& facts) { Facts() = facts; }

LocaleFacts LocaleFactsFor(const QLocale& locale)
{
    LocaleFacts facts;
    const QString decimal = locale.decimalPoint();
    // A decimal point of more than one character, or a non-ASCII one, falls back to '.', because
    // the field holds one 8-bit char.
    facts.DecimalSeparator = (decimal.size() == 1 && decimal[0].unicode() < 0x80) ? char(decimal[0].unicode()) : '.';

    // Read the order of day, month and year and the separator between them.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar separator;
    bool numeric = true;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == 'd' || c == 'M' || c == 'y') {
            // Each run of one repeated letter is taken whole, so "d.M.yy" yields the order dMy.
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            // A year of any length is accepted because the pattern always writes yyyy. Only three
            // or more d or M letters, meaning day or month names, make the format non-numeric.
            if ((c == 'd' && run > 2) || (c == 'M' && run > 2))
                numeric = false;  // day or month names
            if (!order.contains(c))
                order += c;
            i += run - 1;
        } else if (c.isLetter() || c == '\'') {
            numeric = false;
        } else {
            // The first non-letter becomes the separator; any different one later makes the format
            // non-numeric.
            if (separator.isNull())
                separator = c;
            else if (c != separator)
                numeric = false;
        }
    }
    // Digits, comma, semicolon, '=', spaces and non-ASCII characters are refused as separators;
    // any of these, or a missing day, month or year, gives dd/MM/yyyy.
    if (!numeric || order.size() != 3 || separator.isNull() || separator.isSpace() || separator.unicode() >= 0x80
        || QString("0123456789,;=").contains(separator)) {
        facts.ShortDatePattern = "dd/MM/yyyy";
        facts.DateSeparator = '/';
        return facts;
    }
    // For example, "M/d/yy" has the order Mdy and the separator '/', which gives "MM/dd/yyyy".
    QString pattern;
    for (const QChar c : order) {
        if (!pattern.isEmpty())
            pattern += separator;
        pattern += (c == 'd') ? "dd" : (c == 'M') ? "MM" : "yyyy";
    }
    facts.ShortDatePattern = pattern;
    facts.DateSeparator = char(separator.unicode());
    return facts;
}

void ApplySystemLocale() { SetLocale(LocaleFactsFor(QLocale::system())); }

namespace {

QDate& TodayOverride()
{
    static QDate date;
    return date;
}

}  // namespace

// An invalid QDate, the default, means there is no override.
QDate Today() { return TodayOverride().isValid() ? TodayOverride() : QDate::currentDate(); }

void SetTodayOverride(const QDate& date) { TodayOverride() = date; }

std::string FormatShortDate(const QDate& date)
{
    return date.toString(Locale().ShortDatePattern).toStdString();
}

QDate ParseShortDate(const std::string& text)
{
    // Accept the pattern with or without leading zeros, as typed or stored.
    const QString t = QString::fromLatin1(text.c_str()).trimmed();
    QString loose = Locale().ShortDatePattern;
    // A single d or M matches one or two digits, so both "5/3/2024" and "05/03/2024" parse under
    // dd/MM/yyyy.
    loose.replace("dd", "d").replace("MM", "M");
    QDate date = QDate::fromString(t, loose);
    if (!date.isValid())
        date = QDate::fromString(t, Locale().ShortDatePattern);
    return date;
}

OsFacts QueryOs()
{
    OsFacts facts;
#ifdef Q_OS_WIN
    const auto version = QOperatingSystemVersion::current();
    facts.Family = OsFamily::WinNT;
    facts.Major = version.majorVersion();
    facts.Minor = version.minorVersion();
    // OsFolder is empty when SystemRoot is unset, and SystemFolder is then just "\System32".
    facts.OsFolder = QDir::toNativeSeparators(qEnvironmentVariable("SystemRoot")).toStdString();
    facts.SystemFolder = facts.OsFolder + "\\System32";
#else
    facts.Family = OsFamily::Other;
    const QStringList parts = QSysInfo::kernelVersion().split('.');
    // A missing or non-numeric part of the kernel version gives 0, through value()'s default and
    // toInt.
    facts.Major = parts.value(0).toInt();
    facts.Minor = parts.value(1).toInt();
    facts.OsFolder = "/";
    facts.SystemFolder = "/usr/bin";
#endif
    return facts;
}

}  // namespace environment
