#pragma once
// A team's results as a spreadsheet table (CSV): one row per saved result,
// UTF-8 with a byte-order mark, fields quoted as RFC 4180 asks, CR LF line
// ends.

#include "statistics/results_matrix.h"

#include <string>

// "Player,Date,Stage:Lap,Metres,VO2,Score,Test" and one row per saved
// result in file order, two results of one day included. Dates as
// yyyy-mm-dd (a text that is no date as stored), VO2 max with a decimal
// point, the score empty for a result the chart cannot place, the test
// named by its tag with blanks for underscores.
std::string ResultsCsv(const ResultsMatrix& matrix, const environment::LocaleFacts& locale, const QDate& today);

// One CSV text field: a leading apostrophe when it begins with =, +, -, @,
// a tab or a carriage return (so that no spreadsheet takes it for a
// formula), then quoted when it holds a comma, a double quote, CR or LF.
std::string CsvField(const std::string& utf8);

// The byte-order mark that tells a spreadsheet the file is UTF-8.
inline constexpr const char* Utf8ByteOrderMark = "\xEF\xBB\xBF";
