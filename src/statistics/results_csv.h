#pragma once
// A team's results as a spreadsheet table (CSV): one row per player and
// date, UTF-8, fields quoted as RFC 4180 asks, CR LF line ends.

#include "statistics/results_matrix.h"

#include <string>

// "Player,Date,Stage:Lap,Metres,VO2,Score" and one row per result, players
// in file order, dates in calendar order (yyyy-mm-dd; a text that is no
// date as stored).
std::string ResultsCsv(const ResultsMatrix& matrix, const environment::LocaleFacts& locale, const QDate& today);

// One CSV field, quoted when it holds a comma, a double quote, CR or LF.
std::string CsvField(const std::string& utf8);
