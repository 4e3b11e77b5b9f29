#pragma once
// A team's results as a spreadsheet table (CSV): one row per saved result,
// UTF-8 with a byte-order mark, fields quoted as RFC 4180 asks, CR LF line
// ends.

#include "statistics/results_matrix.h"

#include <string>

// "Player,Date,Stage,Lap,Metres,VO2,Score,Test,Age,Sex,Estimate,Zone" and
// one row per saved result in file order, two results of one day included.
// Dates as yyyy-mm-dd (a text that is no date as stored, quoted); stage and
// lap as two numbers, so that no spreadsheet reads "7:2" as a time; numbers
// with a decimal point and unquoted, every text quoted. VO2 is the figure
// of the estimate named under Estimate (age_estimates.h): the junior
// equation for a player of 6 to 17 on the standard test, else the recorded
// one. The score is empty for a result the chart cannot place, the test
// named by its tag with blanks for underscores; Age, Sex and Zone are empty
// where the players file gives no birth or sex.
std::string ResultsCsv(const ResultsMatrix& matrix, const environment::LocaleFacts& locale, const QDate& today);

// One CSV text field: a leading apostrophe when it begins with =, +, -, @,
// a tab or a carriage return (so that no spreadsheet takes it for a
// formula), then quoted when it holds a comma, a double quote, CR or LF.
std::string CsvField(const std::string& utf8);
// The same, always quoted: a text cell.
std::string CsvText(const std::string& utf8);

// The byte-order mark that tells a spreadsheet the file is UTF-8.
inline constexpr const char* Utf8ByteOrderMark = "\xEF\xBB\xBF";
