#pragma once
// One player's saved results as a report shows them: every result in
// calendar order, the best and the latest, and the change since the one
// before; and the chart of that history.

#include "statistics/age_estimates.h"
#include "statistics/chart_view.h"
#include "statistics/results_matrix.h"

#include <optional>
#include <string>
#include <vector>

struct HistoryEntry {
    std::string DateText; // as stored
    QDate Date;           // invalid when the text is no calendar date
    std::string Test;     // the test's name; the standard test's for a result without a tag
    std::string StageLap;
    std::string Distance;
    std::string Vo2;    // with a decimal point
    float Score = 0.0f; // 0 when the chart cannot place it
    std::string Tag;    // the result's test tag; empty when it has none
    AgeAwareEstimate Estimate;
};

struct PlayerHistory {
    std::string Name;
    std::string Number;
    PlayerDetails Details;
    std::vector<HistoryEntry> Entries; // calendar order; one day's results in file order
    // Indexes into Entries, -1 for none: the latest placed result, the one
    // before it of the same test, and the best of that test (the highest
    // score; the first to reach it).
    int Latest = -1;
    int Previous = -1;
    int Best = -1;
    // What a person reads is written with the locale's decimal separator.
    char DecimalSeparator = '.';
};

// The history of a matrix row.
PlayerHistory HistoryOfPlayer(const ResultsMatrix& matrix, std::size_t row, const environment::LocaleFacts& locale,
                              const QDate& today);

// "9:4 · 1520 m · 45.20 ml/kg/min" (the blanks and dot of a result label),
// the VO2 max with the given separator.
std::string ResultSummary(const HistoryEntry& entry, char decimalSeparator);

// The change from Previous to Latest: "+60 m, +0.70 ml/kg/min", with the
// history's decimal separator; nothing when there is no previous result of
// the same test.
std::optional<std::string> ChangeSincePrevious(const PlayerHistory& history);

// A chart of the history alone, titled with the player's name and test: the
// results of the latest result's test, one row, a column per date (one
// result per date, the later of a day), the newest 22 dates shown, no
// legend.
StatisticsChart HistoryChart(const PlayerHistory& history);
