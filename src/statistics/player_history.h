#pragma once
// One player's saved results as a report shows them: every result in
// calendar order and, test by test, the best and the latest and the change
// since the one before; and the chart of that history.

#include "statistics/age_estimates.h"
#include "statistics/chart_view.h"
#include "statistics/results_matrix.h"

#include <optional>
#include <string>
#include <vector>

struct HistoryEntry {
    std::string DateText; // as stored
    QDate Date;           // invalid when the text is no calendar date
    std::string Test;     // the test's name as the script list shows it; the standard test's for a result without a tag
    std::string TestKey;  // the test (results_by_test.h): the tag, the standard test's for none
    std::string StageLap;
    std::string Distance;
    std::string Vo2;    // with a decimal point
    float Score = 0.0f; // 0 when the chart cannot place it
    std::string Tag;    // the result's test tag; empty when it has none
    AgeAwareEstimate Estimate;
};

// One test's figures in a history: indexes into Entries, -1 for none.
struct TestRecord {
    std::string Test;    // its name as the script list shows it
    std::string TestKey; // its tag
    int Latest = -1;     // the latest placed result on a calendar date
    int Previous = -1;   // the one before it
    int Best = -1;       // the highest score (the first to reach it)
};

struct PlayerHistory {
    std::string Name;
    std::string Number;
    PlayerDetails Details;
    std::vector<HistoryEntry> Entries; // calendar order; one day's results in file order
    // Every test with a placed result, the one of the latest result first,
    // then by their latest dates, newest first.
    std::vector<TestRecord> Tests;
    // Those of Tests[0], -1 for none: the latest placed result on a
    // calendar date (a result the chart cannot place, or of no calendar
    // date, never is), the one before it of the same test, and the best of
    // that test.
    int Latest = -1;
    int Previous = -1;
    int Best = -1;
    // What a person reads is written with the locale's decimal separator.
    char DecimalSeparator = '.';
};

// The history of a matrix row; the tests named as the script list with
// scriptEntries names them.
PlayerHistory HistoryOfPlayer(const ResultsMatrix& matrix, std::size_t row, const environment::LocaleFacts& locale,
                              const QDate& today, const std::vector<QString>& scriptEntries = {});

// "9:4 · 1520 m · 45.20 ml/kg/min" (the blanks and dot of a result label),
// the VO2 max with the given separator.
std::string ResultSummary(const HistoryEntry& entry, char decimalSeparator);

// The change from Previous to Latest: "+60 m, +0.70 ml/kg/min", with the
// history's decimal separator; nothing when there is no previous result of
// the same test. Of the first test, or of the test given.
std::optional<std::string> ChangeSincePrevious(const PlayerHistory& history);
std::optional<std::string> ChangeSincePrevious(const PlayerHistory& history, const TestRecord& test);

// A chart of the history alone, titled with the player's name and test: the
// results of the latest result's test, one row, a column per date (one
// result per date, the later of a day), the newest 22 dates shown, no
// legend.
StatisticsChart HistoryChart(const PlayerHistory& history);
