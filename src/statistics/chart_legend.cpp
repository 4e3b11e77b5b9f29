// The chart's legend: the names as shown (cut to their column, never two
// alike), where each entry lies, and which name is under the pointer.

#include "statistics/results_chart.h"

#include "platform/utf8_text.h"
#include "track/drawing.h"

#include <algorithm>
#include <set>

namespace {

// Every legend width and height in this file is measured at this one size.
constexpr int LegendSize = 15;
const std::string Ellipsis = "\u2026";

// Only the first ChartedPlayers names get a legend entry, even when the matrix holds more.
int ChartedRows(const StatisticsChart& chart)
{
    return int(std::min<std::size_t>(chart.Matrix.PlayerNames.size(), ChartedPlayers));
}

int TextWidth(QPainter& canvas, const std::string& text, int size)
{
    return TextExtent(canvas, text, ChartFace, size).width();
}

// The longest start of text that fits room with the ellipsis after it.
std::string CutToFit(QPainter& canvas, const std::string& text, const std::string& end, int room)
{
    std::string cut = text;
    // Drops one UTF-8 character at a time, so a multibyte character is never split. The width
    // tested includes end, so the result followed by end fits room. The result is empty when not
    // even end fits.
    while (!cut.empty() && TextWidth(canvas, cut + end, LegendSize) > room)
        utf8::DropLastCharacter(cut);
    // Trailing blanks are trimmed so the ellipsis sits against a letter: "Ann Lee" cut to "Ann "
    // becomes "Ann".
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut;
}

// name cut to room keeping its last `tail` characters after the ellipsis;
// empty when even the tail does not fit.
std::string CutInside(QPainter& canvas, const std::string& name, std::size_t tail, int room)
{
    std::string end = Ellipsis + utf8::LastCharacters(name, tail);
    if (TextWidth(canvas, end, LegendSize) > room)
        return {};
    // The head is cut to whatever room is left once end is counted. A head cut to nothing leaves
    // only the ellipsis and the tail.
    return CutToFit(canvas, utf8::FirstCharacters(name, utf8::CharacterCount(name) - tail), end, room) + end;
}

int LegendRoom(const StatisticsChart& chart, int row, int scaleX)
{
    const auto& columns = chart.View.LegendColumnX;
    // Entries fill columns of five: row 7 goes in column 1 (7 / 5) and at row position 2 (7 % 5).
    // Every column is given the width of the first column gap.
    const int x = columns[std::size_t(row / 5)];
    // Up to the next column's marker, and within the picture.
    return std::min(columns[1] - columns[0] - 14, chart.Width - 4 - x) * scaleX;
}

} // namespace

std::vector<std::string> LegendNames(QPainter& canvas, const StatisticsChart& chart, int scaleX)
{
    std::vector<std::string> full;
    // Full names are kept apart from the cut ones, so the tie-breaking below can cut again from
    // the whole name.
    for (int row = 0; row < ChartedRows(chart); ++row)
        full.push_back(ShownPlayerName(chart.Matrix, std::size_t(row)));
    std::vector<std::string> shown;
    for (int row = 0; row < ChartedRows(chart); ++row) {
        const std::string& name = full[std::size_t(row)];
        const int room = LegendRoom(chart, row, scaleX);
        // A name that fits is shown whole; otherwise the ellipsis replaces its end.
        shown.push_back(
            TextWidth(canvas, name, LegendSize) <= room ? name : CutToFit(canvas, name, Ellipsis, room) + Ellipsis);
    }
    // Names cut alike keep more and more of their ends until they differ.
    for (std::size_t row = 0; row < shown.size(); ++row) {
        std::vector<std::size_t> alike;
        for (std::size_t other = 0; other < shown.size(); ++other)
            if (shown[other] == shown[row])
                alike.push_back(other);
        // A group of alike names is settled when its first member is reached. Its later members
        // then differ from one another and are skipped.
        if (alike.size() < 2)
            continue;
        std::size_t longest = 0;
        for (std::size_t r : alike)
            longest = std::max(longest, utf8::CharacterCount(full[r]));
        // Each keeps its last word and then `extra` characters more; failing
        // that, the same number of last characters each.
        auto attempt = [&](auto tailOf) {
            std::vector<std::string> tried;
            std::set<std::string> distinct;
            for (std::size_t r : alike) {
                const std::string& name = full[r];
                // As much of the wanted end as fits.
                std::size_t tail = std::min(tailOf(name), utf8::CharacterCount(name) - 1);
                std::string cut;
                // The tail shrinks until the cut fits this entry's own room. If the tail reaches
                // 0, cut stays empty and the attempt fails.
                while (tail > 0 && (cut = CutInside(canvas, name, tail, LegendRoom(chart, int(r), scaleX))).empty())
                    --tail;
                tried.push_back(cut);
                distinct.insert(tried.back());
            }
            // An attempt counts only when every name in the group comes out different and none is
            // empty.
            const bool good = distinct.size() == alike.size() && distinct.count(std::string()) == 0;
            return good ? tried : std::vector<std::string>();
        };
        std::vector<std::string> best;
        // With extra 0 the tail is the name's last word, so two names cut alike that differ only
        // in the surname show as head, ellipsis, surname. Each further pass keeps one more
        // character.
        for (std::size_t extra = 0; extra < longest && best.empty(); ++extra)
            best = attempt([extra](const std::string& name) {
                const std::size_t blank = name.find_last_of(' ');
                return utf8::CharacterCount(blank == std::string::npos ? name : name.substr(blank + 1)) + extra;
            });
        // The fallback gives every name in the group the same tail length, 1, 2 and so on, without
        // regard to words.
        for (std::size_t tail = 1; tail < longest && best.empty(); ++tail)
            best = attempt([tail](const std::string&) { return tail; });
        for (std::size_t i = 0; i < alike.size(); ++i)
            shown[alike[i]] = best.empty() ? shown[alike[i]] + std::to_string(i + 1) : best[i];
    }
    return shown;
}

std::string LegendName(QPainter& canvas, const StatisticsChart& chart, int row, int scaleX)
{
    // The whole legend is computed again, because how one name is cut depends on the others.
    return LegendNames(canvas, chart, scaleX)[std::size_t(row)];
}

std::vector<QRect> LegendBoxes(QPainter& canvas, const StatisticsChart& chart, int scaleX, int scaleY)
{
    std::vector<QRect> boxes;
    if (!chart.ShowLegend)
        return boxes;
    const std::vector<std::string> names = LegendNames(canvas, chart, scaleX);
    for (int row = 0; row < ChartedRows(chart); ++row) {
        const int x = chart.View.LegendColumnX[std::size_t(row / 5)];
        const int y = chart.View.LegendRowY[std::size_t(row % 5)];
        const QSize name = TextExtent(canvas, names[std::size_t(row)], ChartFace, LegendSize);
        // The marker is an 8-unit square centred 8 units left of the text and 6 below its top. The
        // box joins the marker and the text, so either one is part of the entry.
        const QPoint centre((x - 8) * scaleX, (y + 6) * scaleY);
        const QRect marker(centre - QPoint(4 * scaleX, 4 * scaleY), centre + QPoint(4 * scaleX, 4 * scaleY));
        boxes.push_back(QRect(QPoint(x * scaleX, y * scaleY), name).united(marker));
    }
    return boxes;
}

int LegendPlayerAt(QPainter& canvas, const StatisticsChart& chart, int x, int y)
{
    if (!chart.ShowLegend)
        return -1;
    // The line height is measured on an empty string. Hit testing works at scale 1, in the chart's
    // own units.
    const int height = TextExtent(canvas, std::string(), ChartFace, LegendSize).height();
    const std::vector<std::string> names = LegendNames(canvas, chart, 1);
    int hovered = -1;
    for (int row = 0; row < ChartedRows(chart); ++row) {
        const int cx = chart.View.LegendColumnX[std::size_t(row / 5)];
        const int ry = chart.View.LegendRowY[std::size_t(row % 5)];
        // A hit needs x to the right of the column's text start and y within the text line; unlike
        // in LegendBoxes, the marker does not count.
        if (!(cx < x && ry < y && y < ry + height))
            continue;
        if (x < cx + TextExtent(canvas, names[std::size_t(row)], ChartFace, LegendSize).width())
            hovered = row;
    }
    return hovered;
}
