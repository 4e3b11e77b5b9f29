/*
 * Writes one PDF page per player history: a heading, a summary of the latest tests, the history
 * chart at page width, a table of results and, when needed, a note on where the estimates come
 * from. Layout is in fixed pixels at 96 per inch. Each section function takes its top y and
 * returns where it ends, so WritePlayerReports stacks them in that order. Table cells and summary
 * lines take their VO2 figure and zone from each entry's age-aware estimate through Vo2Cell and
 * ZoneCell.
 */
#include "statistics/player_report.h"

#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"
#include "statistics/results_chart.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

// The page, in pixels of 1/96 inch inside 15 mm margins: 680 x 1009.
constexpr int PageWidth = 680;
// The summary starts a little below the rule that the heading draws at y 58.
constexpr int SummaryTop = 66;
constexpr int SummaryLine = 16;
constexpr int RowHeight = 17;

// A table column spans Left..Right in page pixels; Number right-aligns its cells.
struct Column {
    const char* Heading;
    int Left;
    int Right;
    bool Number;
};
// Neighbouring columns leave gaps of 6 to 12 pixels, and the last ends within the 680-pixel page
// width.
const Column Columns[] = {{"Date", 6, 96, false},       {"Test", 102, 300, false},   {"Stage:Lap", 306, 376, true},
                          {"Distance", 382, 452, true}, {"VO2 max", 458, 540, true}, {"Health zone", 552, 674, false}};

// The figure shown for a result: the age-aware estimate, marked "*" when it
// is the junior equation's, or the recorded text when it is no number.
QString Vo2Cell(const HistoryEntry& entry, char decimalSeparator)
{
    const AgeAwareEstimate& estimate = entry.Estimate;
    // With no estimate, the recorded text is shown with the separator swapped. With one, two
    // decimals are shown, and "*" marks the junior equation that the sources note explains.
    if (!estimate.Vo2)
        return utf8::Text(numtext::WithDecimalSeparator(entry.Vo2, decimalSeparator));
    return utf8::Text(numtext::Fixed(*estimate.Vo2, 2, decimalSeparator)) +
           (estimate.Source == EstimateSource::Junior ? "*" : "");
}

QString ZoneCell(const HistoryEntry& entry)
{
    // A flag takes the zone's place, so an undated or unplaced row shows why it has no figure.
    const std::string flag = ReportFlag(entry);
    if (!flag.empty())
        return QString::fromStdString(flag);
    return entry.Estimate.Zone ? QString::fromStdString(HealthZoneText(*entry.Estimate.Zone)) : QString();
}

// The note is needed when any entry has a junior estimate or a zone, the two things it explains.
bool NeedsSources(const PlayerHistory& history)
{
    return std::any_of(history.Entries.begin(), history.Entries.end(), [](const HistoryEntry& entry) {
        return entry.Estimate.Source == EstimateSource::Junior || entry.Estimate.Zone.has_value();
    });
}

QFont Font(int points, bool bold = false)
{
    QFont font(fonts::ResolveFace("MS Sans Serif"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// One table cell on its row's baseline: left-aligned, or right-aligned
// for numbers (measured, without a text layout per cell).
void Cell(QPainter& painter, const QFontMetrics& metrics, const QString& text, int left, int right, int baseline,
          bool number)
{
    // A number's x is its right edge minus its measured width. elidedText cuts text longer than
    // the column with an ellipsis at the right.
    const int x = number ? right - metrics.horizontalAdvance(text) : left;
    painter.drawText(x, baseline, metrics.elidedText(text, Qt::ElideRight, right - left));
}

QString Text(const std::string& text)
{
    return utf8::Text(text);
}

void Heading(QPainter& painter, const PlayerHistory& history, const std::string& teamName, const QString& printedOn)
{
    painter.setPen(QColor(96, 96, 96));
    painter.setFont(Font(9));
    // The team line and the print date share one 16-pixel strip, aligned to opposite sides.
    painter.drawText(QRect(0, 0, PageWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     Text(teamName) + " \u00B7 beep test results");
    painter.drawText(QRect(0, 0, PageWidth, 16), Qt::AlignRight | Qt::AlignVCenter, "Printed " + printedOn);
    painter.setPen(Qt::black);
    painter.setFont(Font(18, true));
    const QString name = Text(history.Name);
    // The name box stops 110 pixels short of the right edge, leaving the number its own box beside
    // it.
    painter.drawText(QRect(0, 20, PageWidth - 110, 34), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!history.Number.empty()) {
        painter.setFont(Font(14, true));
        painter.drawText(QRect(PageWidth - 110, 20, 110, 34), Qt::AlignRight | Qt::AlignVCenter,
                         "No. " + Text(history.Number));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, 58, PageWidth, 58);
}

QString Describe(const HistoryEntry& entry, char decimalSeparator)
{
    const QString where = Text(entry.DateText);
    // The age-aware figure in place of the recorded one, and the zone.
    QString text = Text(entry.StageLap);
    if (!entry.Distance.empty())
        text += " \u00B7 " + Text(entry.Distance) + " m";
    const QString vo2 = Vo2Cell(entry, decimalSeparator);
    if (!vo2.isEmpty())
        text += " \u00B7 " + vo2 + " ml/kg/min";
    if (entry.Estimate.Zone)
        text += " \u00B7 " + ZoneCell(entry).toLower();
    // The date goes last, in brackets, after the figures.
    return text + "   (" + where + ")";
}

// Test by test, those run most lately first: the latest, the best and the
// change. Returns where it ends.
int Summary(QPainter& painter, const PlayerHistory& history)
{
    painter.setPen(Qt::black);
    const QFont plain = Font(9);
    const QFont bold = Font(9, true);
    int y = SummaryTop;
    // Each call draws one line at y and moves y down by SummaryLine, so the lines stack in call
    // order; indent shifts the line right.
    auto line = [&](const QString& text, const QFont& font, int indent = 0) {
        painter.setFont(font);
        painter.drawText(QRect(indent, y, PageWidth - indent, SummaryLine), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += SummaryLine;
    };
    // With no tests Latest is also -1, so returning here keeps Entries from being read at -1.
    if (history.Tests.empty()) {
        line("No results saved yet.", plain);
        return y;
    }
    // Latest is Tests[0].Latest, a valid index whenever Tests is not empty.
    const HistoryEntry& latest = history.Entries[std::size_t(history.Latest)];
    if (latest.Estimate.Age) {
        const PlayerSex sex = history.Details.Sex;
        line(QString("Age %1 on the latest test").arg(*latest.Estimate.Age) + (sex == PlayerSex::Unknown ? QString()
                                                                               : sex == PlayerSex::Male
                                                                                   ? ", boy/man"
                                                                                   : ", girl/woman"),
             plain);
    }
    // At most ReportSummaryTests tests are summarised; the rest are only counted in a closing
    // line.
    const std::size_t shown = std::min<std::size_t>(history.Tests.size(), ReportSummaryTests);
    for (std::size_t t = 0; t < shown; ++t) {
        const TestRecord& test = history.Tests[t];
        y += 2;
        line(Text(test.Test), bold);
        // Every TestRecord built by HistoryOfPlayer has both Latest and Best set, so both indexes
        // are valid.
        line("Latest:  " + Describe(history.Entries[std::size_t(test.Latest)], history.DecimalSeparator), plain, 12);
        line("Best:  " + Describe(history.Entries[std::size_t(test.Best)], history.DecimalSeparator), plain, 12);
        const auto change = ChangeSincePrevious(history, test);
        if (change)
            line("Change since the previous test (" + Text(history.Entries[std::size_t(test.Previous)].DateText) +
                     "):  " + Text(*change),
                 plain, 12);
        else
            line("Change since the previous test:  no earlier result of this test.", plain, 12);
    }
    // Example: five tests with three shown give "2 more tests in the table."
    if (history.Tests.size() > shown)
        line(QString("%1 more %2 in the table.")
                 .arg(history.Tests.size() - shown)
                 .arg(history.Tests.size() - shown == 1 ? "test" : "tests"),
             plain);
    return y;
}

// The chart of the history at top; returns where it ends.
int HistoryChartAt(QPainter& painter, const PlayerHistory& history, int top)
{
    const StatisticsChart chart = HistoryChart(history);
    painter.save();
    painter.translate(0, top);
    // The chart is painted in its own pixels, scaled to the page width. 680 / 865 is about 0.786,
    // so a height of 496 ends about 390 pixels lower (rounded up).
    const double scale = double(PageWidth) / chart.Width;
    painter.scale(scale, scale);
    DrawBeepTestResults(painter, chart, 1, 1, 1);
    painter.restore();
    return top + int(std::ceil(chart.Height * scale));
}

// The table's heading and the rows from y; returns where it ends.
int Table(QPainter& painter, const PlayerHistory& history, const std::vector<std::size_t>& rows, int y)
{
    painter.setFont(Font(9, true));
    painter.setPen(Qt::black);
    for (const Column& column : Columns)
        painter.drawText(QRect(column.Left, y, column.Right - column.Left, RowHeight),
                         (column.Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, column.Heading);
    // The heading's rule is drawn below it, and the rows start there.
    y += RowHeight;
    painter.drawLine(0, y, PageWidth, y);
    const QFont plain = Font(9);
    const QFont bold = Font(9, true);
    const QFontMetrics plainMetrics(plain, painter.device());
    const QFontMetrics boldMetrics(bold, painter.device());
    bool bestShown = false;
    for (std::size_t n = 0; n < rows.size(); ++n, y += RowHeight) {
        const std::size_t i = rows[n];
        const HistoryEntry& entry = history.Entries[i];
        // Every second row is shaded, starting one pixel below its top so that the rule above
        // stays visible.
        if (n % 2 == 1)
            painter.fillRect(QRect(0, y + 1, PageWidth, RowHeight - 1), QColor(235, 235, 235));
        // A row is bold when its entry is the best of any test.
        const bool best = std::any_of(history.Tests.begin(), history.Tests.end(),
                                      [i](const TestRecord& test) { return test.Best == int(i); });
        bestShown = bestShown || best;
        painter.setFont(best ? bold : plain);
        const QFontMetrics& metrics = best ? boldMetrics : plainMetrics;
        // Centres the glyphs in the row. Example: RowHeight 17, ascent 12 and descent 3 put the
        // baseline at y + 13.
        const int baseline = y + (RowHeight + metrics.ascent() - metrics.descent()) / 2;
        const QString cells[] = {Text(entry.DateText),
                                 Text(entry.Test),
                                 Text(entry.StageLap),
                                 entry.Distance.empty() ? QString() : Text(entry.Distance) + " m",
                                 Vo2Cell(entry, history.DecimalSeparator),
                                 ZoneCell(entry)};
        for (std::size_t c = 0; c < std::size(Columns); ++c)
            Cell(painter, metrics, cells[c], Columns[c].Left, Columns[c].Right, baseline, Columns[c].Number);
    }
    painter.drawLine(0, y, PageWidth, y);
    QStringList notes;
    // The note tells the reader when the table was cut short.
    if (rows.size() < history.Entries.size())
        notes << QString("The newest %1 of %2 results; the chart shows the whole history of the latest test.")
                     .arg(rows.size())
                     .arg(history.Entries.size());
    if (bestShown)
        notes << "Best result of each test in bold.";
    painter.setFont(Font(8));
    painter.drawText(QRect(0, y + 2, PageWidth, 14), Qt::AlignLeft | Qt::AlignVCenter, notes.join("  "));
    // A 2-pixel gap plus the 14-pixel note line.
    return y + 16;
}

// Where the junior estimate and the zones come from, and how far to trust
// them.
void Sources(QPainter& painter, int y)
{
    painter.setFont(Font(7));
    painter.setPen(Qt::black);
    const QString text =
        "* Junior estimate (ages 6 to 17, standard 20 m test): VO2 max = 31.025 + 3.238 S - 3.248 A + 0.1536 S A, "
        "S the speed of the last stage completed, A the age; Leger, Mercier, Gadoury and Lambert, J Sports Sci "
        "1988; 6: 93-101. It is off by about \u00B16 ml/kg/min. Other figures are the estimate recorded with the "
        "result. Health zones (from age 10): Welk, Laurson, Eisenmann and Cureton, Am J Prev Med 2011; 41(4 Suppl "
        "2): S111-S116.";
    // The note wraps within a 40-pixel-high box.
    painter.drawText(QRect(0, y, PageWidth, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

} // namespace

std::vector<std::size_t> ReportTableEntries(const PlayerHistory& history)
{
    std::vector<std::size_t> rows;
    // Entries are in calendar order with the dates that are none last.
    std::size_t dated = 0;
    while (dated < history.Entries.size() && history.Entries[dated].Date.isValid())
        ++dated;
    // Dated entries are taken newest first, then undated ones in file order, up to ReportTableRows
    // in all. Example: three dated and two undated entries with a large limit give 2, 1, 0, 3, 4.
    for (std::size_t i = dated; i-- > 0 && rows.size() < std::size_t(ReportTableRows);)
        rows.push_back(i);
    for (std::size_t i = dated; i < history.Entries.size() && rows.size() < std::size_t(ReportTableRows); ++i)
        rows.push_back(i);
    return rows;
}

std::string ReportFlag(const HistoryEntry& entry)
{
    // The date is checked first, so an undated entry reads "no such date" even when it is also
    // unscored.
    if (!entry.Date.isValid())
        return "no such date";
    if (entry.Score <= 0.0f)
        return "unreadable";
    return {};
}

int WritePlayerReports(QIODevice& out, const std::vector<PlayerHistory>& histories, const std::string& teamName,
                       const QString& printedOn)
{
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // At 96 dots per inch one painter unit is a 1/96-inch pixel, the unit of the page's layout
    // constants.
    writer.setResolution(96);
    writer.setCreator("Korvalindesset");
    writer.setTitle(utf8::Text(teamName) + " player reports");
    QPainter painter;
    // A painter that fails to begin or end on the writer raises IoError.
    if (!painter.begin(&writer))
        throw IoError("The report could not be written.");
    int pages = 0;
    for (const PlayerHistory& history : histories) {
        // A new page comes before every history but the first, so n histories give n pages. An
        // empty list returns 0.
        if (pages > 0)
            writer.newPage();
        ++pages;
        Heading(painter, history, teamName, printedOn);
        // The chart goes 6 pixels below the summary and the table 4 pixels below the chart.
        const int chartTop = Summary(painter, history) + 6;
        const int tableTop = HistoryChartAt(painter, history, chartTop) + 4;
        const int tableEnd = Table(painter, history, ReportTableEntries(history), tableTop);
        if (NeedsSources(history))
            Sources(painter, tableEnd + 6);
    }
    if (!painter.end())
        throw IoError("The report could not be written.");
    return pages;
}
