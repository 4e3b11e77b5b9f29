/*
 * Groups a team's saved results by test: a result with no tag counts under the standard test, each
 * test's shown name comes from the script list or else from its tag, and the list of tests puts
 * the standard one first. MatrixOfTest turns the full matrix into one test's chart matrix. It
 * keeps every player row but only the date columns on which that test was run, and fills the cells
 * again from that test's saved results.
 */
#include "statistics/results_by_test.h"

#include "definitions/script_catalogue.h"
#include "definitions/script_display_names.h"
#include "definitions/test_tag.h"
#include "platform/utf8_text.h"
#include "statistics/age_estimates.h"
#include "statistics/script_schedules.h"

#include <algorithm>
#include <set>

std::string TestOfTag(const std::string& tag)
{
    return tag.empty() ? std::string(StandardTestTag) : tag;
}

std::string TestDisplayName(const std::string& test, const std::vector<QString>& scriptEntries)
{
    // Normalising first means an empty test looks up the standard test's script.
    const std::string tag = TestOfTag(test);
    for (const QString& entry : scriptEntries)
        if (TestTagOfScript(utf8::Bytes(entry)) == tag)
            return utf8::Bytes(ScriptDisplayName(entry));
    // When no script entry carries the tag, the name comes from the tag's own words, run through
    // the same display naming as list entries.
    return utf8::Bytes(ScriptDisplayName(utf8::Text(TestNameOfTag(tag))));
}

std::vector<std::string> TestsOfResults(const ResultsMatrix& matrix, const std::vector<QString>& scriptEntries)
{
    // The set drops duplicate tests. Its tag order is what the stable sort keeps for tests whose
    // shown names compare equal.
    std::set<std::string> seen;
    for (const SavedResult& result : matrix.SavedResults)
        seen.insert(TestOfTag(result.Tag));
    std::vector<std::string> tests(seen.begin(), seen.end());
    // Each name is computed once per test, so the comparator never recomputes one.
    std::vector<QString> names;
    for (const std::string& test : tests)
        names.push_back(utf8::Text(TestDisplayName(test, scriptEntries)));
    std::vector<std::size_t> order(tests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool aStandard = tests[a] == StandardTestTag;
        const bool bStandard = tests[b] == StandardTestTag;
        if (aStandard != bStandard)
            return aStandard;
        return ScriptEntryLess(names[a], names[b]);
    });
    std::vector<std::string> sorted;
    for (std::size_t i : order)
        sorted.push_back(tests[i]);
    return sorted;
}

ResultsMatrix MatrixOfTest(const ResultsMatrix& all, const std::string& test)
{
    const std::string wanted = TestOfTag(test);
    ResultsMatrix one;
    one.PlayerNames = all.PlayerNames;
    one.PlayerNumbers = all.PlayerNumbers;
    one.Details = all.Details;
    one.TeamLineName = all.TeamLineName;
    one.DateOrder = all.DateOrder;

    // The columns of the dates that hold a result of the test, in the full
    // matrix's (calendar) order.
    std::vector<bool> used(all.DateTexts.size(), false);
    // The date count marks "no column": a result of another test, or one whose date is not among
    // the matrix's dates. Both passes skip these results.
    std::vector<std::size_t> columnOf(all.SavedResults.size(), all.DateTexts.size());
    for (std::size_t i = 0; i < all.SavedResults.size(); ++i) {
        const SavedResult& result = all.SavedResults[i];
        if (TestOfTag(result.Tag) != wanted)
            continue;
        const auto at = std::find(all.DateTexts.begin(), all.DateTexts.end(), result.Date);
        if (at == all.DateTexts.end())
            continue;
        columnOf[i] = std::size_t(at - all.DateTexts.begin());
        used[columnOf[i]] = true;
    }
    // Kept columns are renumbered in their old order. With dates a, b, c and the test run only on
    // a and c, a becomes column 0 and c becomes column 1.
    std::vector<std::size_t> newColumn(all.DateTexts.size(), 0);
    for (std::size_t c = 0; c < all.DateTexts.size(); ++c)
        if (used[c]) {
            newColumn[c] = one.DateTexts.size();
            one.DateTexts.push_back(all.DateTexts[c]);
            // DateDays can be shorter than DateTexts, so only day values that exist are copied.
            if (c < all.DateDays.size())
                one.DateDays.push_back(all.DateDays[c]);
        }
    const std::size_t rows = all.PlayerNames.size();
    // Cells start at zero, which the chart reads as no result.
    one.Scores.assign(rows, std::vector<float>(one.DateTexts.size(), 0.0f));
    one.ResultTexts.assign(rows, std::vector<std::string>(one.DateTexts.size()));
    one.TestTags.assign(rows, std::vector<std::string>(one.DateTexts.size()));
    // In file order, so that the later result of a day wins as on the full chart.
    for (std::size_t i = 0; i < all.SavedResults.size(); ++i) {
        if (columnOf[i] == all.DateTexts.size())
            continue;
        const SavedResult& result = all.SavedResults[i];
        const std::size_t c = newColumn[columnOf[i]];
        one.Scores[result.Row][c] = result.Score;
        one.ResultTexts[result.Row][c] = result.Text;
        // The cell holds the normalised tag, so an untagged result carries the standard test's
        // tag.
        one.TestTags[result.Row][c] = wanted;
        one.SavedResults.push_back(result);
    }
    return one;
}
