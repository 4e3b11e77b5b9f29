/*
 * Holds one LocaleFacts for the whole process, set from the system locale by ApplySystemLocale.
 * LocaleFactsFor derives an ASCII decimal separator and a numeric day, month and year pattern from
 * a QLocale's short date format. Where that format has names, another letter, a missing field or
 * mixed or unusable separators, dd/MM/yyyy with '/' is used instead. FormatShortDate writes dates
 * in the saved pattern.
 */
#include "platform/locale_facts.h"

#include <QLocale>

namespace environment {

namespace {

LocaleFacts& Facts()
{
    static LocaleFacts facts;
    return facts;
}

} // namespace

const LocaleFacts& Locale()
{
    return Facts();
}
void SetLocale(const LocaleFacts& facts)
{
    Facts() = facts;
}

LocaleFacts LocaleFactsFor(const QLocale& locale)
{
    LocaleFacts facts;
    const QString decimal = locale.decimalPoint();
    // A decimal point that is longer than one character or outside ASCII falls back to '.', since
    // the field holds one char.
    facts.DecimalSeparator = (decimal.size() == 1 && decimal[0].unicode() < 0x80) ? char(decimal[0].unicode()) : '.';

    // Read the order of day, month and year and the separator between them.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar separator;
    bool numeric = true;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == 'd' || c == 'M' || c == 'y') {
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            if ((c == 'd' && run > 2) || (c == 'M' && run > 2))
                numeric = false; // day or month names
            if (!order.contains(c))
                order += c;
            i += run - 1;
        } else if (c.isLetter() || c == '\'') {
            numeric = false;
        } else {
            if (separator.isNull())
                separator = c;
            else if (c != separator)
                numeric = false;
        }
    }
    // For example, "dd.MM.yyyy" passes with '.', while "d MMM yyyy" fails because of the month
    // name and the space separator.
    if (!numeric || order.size() != 3 || separator.isNull() || separator.isSpace() || separator.unicode() >= 0x80 ||
        QString("0123456789,;=").contains(separator)) {
        facts.ShortDatePattern = "dd/MM/yyyy";
        facts.SavedDatePattern = facts.ShortDatePattern;
        facts.DateSeparator = '/';
        return facts;
    }
    QString pattern;
    for (const QChar c : order) {
        if (!pattern.isEmpty())
            pattern += separator;
        pattern += (c == 'd') ? "dd" : (c == 'M') ? "MM" : "yyyy";
    }
    facts.ShortDatePattern = pattern;
    // A month-first order such as "M/d/yy" is shown as MM/dd/yyyy but saved day-first as
    // dd/MM/yyyy.
    facts.SavedDatePattern = order == "Mdy" ? QString("dd") + separator + "MM" + separator + "yyyy" : pattern;
    facts.DateSeparator = char(separator.unicode());
    return facts;
}

void ApplySystemLocale()
{
    SetLocale(LocaleFactsFor(QLocale::system()));
}

std::string FormatShortDate(const QDate& date)
{
    return date.toString(Locale().SavedDatePattern).toStdString();
}

} // namespace environment
