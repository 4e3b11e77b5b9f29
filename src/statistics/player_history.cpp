/*
 * Gathers one matrix row's saved results into a PlayerHistory, finds each test's latest, previous
 * and best result, and derives report texts and a one-row chart from it. HistoryOfPlayer fills
 * Entries in calendar order, then Tests as indexes into Entries. ChangeSincePrevious and
 * HistoryChart only read a history built that way. Stored numbers are read the same way under any
 * locale and written back with the history's DecimalSeparator.
 */
#include "statistics/player_history.h"

#include "platform/number_text.h"
#include "statistics/results_by_test.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Splits at any run of whitespace, so repeated blanks produce no empty words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// A stored distance or VO2 max ("55.42", or "55,42" as a comma system
// wrote it), read the same under every locale.
std::optional<double> Number(const std::string& text)
{
    // Only digits, points and commas with at least one digit pass, so an empty text, "." or "-5"
    // gives nothing.
    if (text.empty() || text.find_first_not_of("0123456789.,") != std::string::npos ||
        text.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    return numtext::LeadingReal(text, true);
}

// The magnitude is formatted and the sign put in front, so a change of zero reads with "+".
std::string Signed(double value, int decimals, char decimalSeparator)
{
    const std::string text = numtext::Fixed(std::fabs(value), decimals, decimalSeparator);
    return (value < 0 ? "-" : "+") + text;
}

} // namespace

PlayerHistory HistoryOfPlayer(const ResultsMatrix& matrix, std::size_t row, const environment::LocaleFacts& locale,
                              const QDate& today, const std::vector<QString>& scriptEntries)
{
    PlayerHistory history;
    history.Name = ShownPlayerName(matrix, row);
    history.DecimalSeparator = locale.DecimalSeparator;
    // The bounds checks leave the defaults in place when PlayerNumbers or Details are shorter than
    // the row count.
    if (row < matrix.PlayerNumbers.size())
        history.Number = matrix.PlayerNumbers[row];
    if (row < matrix.Details.size())
        history.Details = matrix.Details[row];
    // Saved results are walked in file order, keeping only this row's results that have text.
    for (const SavedResult& result : matrix.SavedResults) {
        if (result.Row != row || result.Text.empty())
            continue;
        HistoryEntry entry;
        entry.DateText = result.Date;
        entry.Date = ResultDate(result.Date, matrix.DateOrder, locale.DateSeparator, today);
        // Results saved before results named their test were standard tests.
        entry.TestKey = TestOfTag(result.Tag);
        entry.Test = TestDisplayName(entry.TestKey, scriptEntries);
        // Padding to three words keeps indexes 0..2 valid; missing fields stay empty and words
        // past the third are dropped. Example: "9:4 1520" gives an empty Vo2.
        std::vector<std::string> words = Words(result.Text);
        words.resize(std::max<std::size_t>(words.size(), 3));
        entry.StageLap = words[0];
        entry.Distance = words[1];
        entry.Vo2 = words[2];
        // Commas become points, so Vo2 always carries a decimal point whatever system wrote it.
        std::replace(entry.Vo2.begin(), entry.Vo2.end(), ',', '.');
        entry.Score = result.Score;
        entry.Tag = result.Tag;
        entry.Estimate = EstimateForResult(entry.StageLap, entry.Vo2, entry.Tag, history.Details, entry.Date);
        history.Entries.push_back(entry);
    }
    // Unreadable dates go last, as on the chart.
    std::stable_sort(history.Entries.begin(), history.Entries.end(), [](const HistoryEntry& a, const HistoryEntry& b) {
        // Entries with a valid date come before those without one.
        if (a.Date.isValid() != b.Date.isValid())
            return a.Date.isValid();
        // Two invalid dates compare equal, so the stable sort keeps them, and results of one day,
        // in file order.
        return a.Date.isValid() && a.Date < b.Date;
    });
    // Test by test, the newest first.
    const int count = int(history.Entries.size());
    // Scanning from the newest, the first qualifying entry met for a test is its latest placed,
    // dated result. Tests therefore end up ordered by latest date, newest first.
    for (int i = count - 1; i >= 0; --i) {
        const HistoryEntry& entry = history.Entries[std::size_t(i)];
        if (entry.Score <= 0.0f || !entry.Date.isValid())
            continue;
        const bool listed = std::any_of(history.Tests.begin(), history.Tests.end(),
                                        [&](const TestRecord& test) { return test.TestKey == entry.TestKey; });
        if (listed)
            continue;
        TestRecord test{entry.Test, entry.TestKey, i, -1, -1};
        // Takes the nearest earlier placed, dated entry of the same test; the loop stops once it
        // is found.
        for (int j = i - 1; j >= 0 && test.Previous < 0; --j) {
            const HistoryEntry& before = history.Entries[std::size_t(j)];
            if (before.Score > 0.0f && before.Date.isValid() && before.TestKey == entry.TestKey)
                test.Previous = j;
        }
        // Best is searched over all entries, undated ones included. The strict > keeps the first
        // of equal scores. The loop always finds at least the latest entry, so Best is never -1
        // here.
        for (int j = 0; j < count; ++j) {
            const HistoryEntry& other = history.Entries[std::size_t(j)];
            if (other.Score > 0.0f && other.TestKey == entry.TestKey &&
                (test.Best < 0 || other.Score > history.Entries[std::size_t(test.Best)].Score))
                test.Best = j;
        }
        history.Tests.push_back(test);
    }
    // The top-level figures copy the first test's, the test of the newest placed, dated result.
    if (!history.Tests.empty()) {
        history.Latest = history.Tests[0].Latest;
        history.Previous = history.Tests[0].Previous;
        history.Best = history.Tests[0].Best;
    }
    return history;
}

std::string ResultSummary(const HistoryEntry& entry, char decimalSeparator)
{
    std::string text = entry.StageLap;
    // Empty fields are left out with their separator; StageLap always starts the text, even when
    // empty.
    if (!entry.Distance.empty())
        text += " \u00B7 " + entry.Distance + " m";
    if (!entry.Vo2.empty())
        text += " \u00B7 " + numtext::WithDecimalSeparator(entry.Vo2, decimalSeparator) + " ml/kg/min";
    return text;
}

std::optional<std::string> ChangeSincePrevious(const PlayerHistory& history)
{
    // Copies the history's top-level indexes into a record, which equals Tests[0] when Tests is
    // not empty; otherwise both are -1 and the result is nothing.
    TestRecord first;
    first.Latest = history.Latest;
    first.Previous = history.Previous;
    return ChangeSincePrevious(history, first);
}

std::optional<std::string> ChangeSincePrevious(const PlayerHistory& history, const TestRecord& test)
{
    // Otherwise both indexes must point into Entries.
    if (test.Latest < 0 || test.Previous < 0)
        return std::nullopt;
    const HistoryEntry& latest = history.Entries[std::size_t(test.Latest)];
    const HistoryEntry& previous = history.Entries[std::size_t(test.Previous)];
    std::vector<std::string> parts;
    // The distance change is shown, with no decimals, only when both distances read as numbers.
    const auto metres = Number(latest.Distance);
    const auto metresBefore = Number(previous.Distance);
    if (metres && metresBefore)
        parts.push_back(Signed(*metres - *metresBefore, 0, history.DecimalSeparator) + " m");
    // The age-aware figures: a junior's change is that of his estimate.
    const auto vo2 = latest.Estimate.Vo2 ? latest.Estimate.Vo2 : Number(latest.Vo2);
    const auto vo2Before = previous.Estimate.Vo2 ? previous.Estimate.Vo2 : Number(previous.Vo2);
    if (vo2 && vo2Before)
        parts.push_back(Signed(*vo2 - *vo2Before, 2, history.DecimalSeparator) + " ml/kg/min");
    // When neither figure could be compared, the result is nothing, the same as having no previous
    // result.
    if (parts.empty())
        return std::nullopt;
    std::string text = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += ", " + parts[i];
    return text;
}

StatisticsChart HistoryChart(const PlayerHistory& history)
{
    StatisticsChart chart;
    // The results of the latest result's test, so that a practice run does
    // not stand among real ones.
    const std::string test = history.Latest >= 0 ? history.Entries[std::size_t(history.Latest)].TestKey : std::string();
    const std::string testName =
        history.Latest >= 0 ? history.Entries[std::size_t(history.Latest)].Test : std::string();
    // The name alone titles the chart when there is no test name.
    chart.TeamName = history.Name + (testName.empty() ? "" : " \u00B7 " + testName);
    chart.ShowLegend = false;
    // With no legend the picture ends at LegendTop, where the legend would start.
    chart.Height = LegendTop;
    ResultsMatrix& m = chart.Matrix;
    // Each per-row vector gets exactly one element, so row 0 exists even when no result qualifies.
    m.PlayerNames.push_back(history.Name);
    m.PlayerNumbers.push_back(history.Number);
    m.Scores.emplace_back();
    m.ResultTexts.emplace_back();
    m.TestTags.emplace_back();
    for (const HistoryEntry& entry : history.Entries) {
        // Only placed results of the latest result's test become columns.
        if (entry.Score <= 0.0f || entry.TestKey != test)
            continue;
        // One result per date: the later one of a day, as on the team chart.
        if (m.DateTexts.empty() || m.DateTexts.back() != entry.DateText) {
            m.DateTexts.push_back(entry.DateText);
            m.Scores[0].push_back(0.0f);
            m.ResultTexts[0].emplace_back();
            m.TestTags[0].emplace_back();
        }
        m.Scores[0].back() = entry.Score;
        m.ResultTexts[0].back() = entry.StageLap + " " + entry.Distance + " " + entry.Vo2;
        m.TestTags[0].back() = entry.TestKey;
    }
    ResetChartView(chart.View, chart.Width);
    // Shows the newest 22 columns. 30 dates give a first column of 8; 22 or fewer give 0.
    chart.View.FirstDateColumn = std::max(0, int(m.DateTexts.size()) - ShownDateColumns);
    return chart;
}
