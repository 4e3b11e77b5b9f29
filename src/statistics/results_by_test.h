#pragma once
// A team's results test by test: which tests the team has run, under the
// names the script list shows them, and the chart matrix of one of them.
// A result saved before results named their test was a standard 20 m test.

#include "statistics/results_matrix.h"

#include <QString>
#include <string>
#include <vector>

// The test a result counts under: its tag, or the standard test's tag for a
// result without one.
std::string TestOfTag(const std::string& tag);

// The name under which the script list shows the test (Windows-1252): that
// of the script in scriptEntries (list entries, "X Script") whose tag it
// is, else the tag's words; the shipped scripts by their shown names.
std::string TestDisplayName(const std::string& test, const std::vector<QString>& scriptEntries);

// The tests of the matrix's saved results, the standard 20 m test first,
// the others in the order of their shown names.
std::vector<std::string> TestsOfResults(const ResultsMatrix& matrix, const std::vector<QString>& scriptEntries);

// The matrix of one test: every player's row, only the dates on which some
// player ran that test, each cell that test's result of the day. Two tests
// on one day keep each its own result.
ResultsMatrix MatrixOfTest(const ResultsMatrix& all, const std::string& test);
