#pragma once
// The player report: one A4 page per player that a coach hands to a player
// or a parent: name and shirt number; test by test the latest and best
// result and the change since the previous one; a chart of the player's
// history (the team chart's own drawing); a table of the newest results,
// newest first, each with its VO2 max estimate for the player's age and its
// health zone, results of no calendar date or that cannot be read flagged;
// and the sources of the estimates in a footnote.

#include "statistics/player_history.h"

#include <QIODevice>
#include <QString>
#include <string>
#include <vector>

// Writes the reports of the histories, in order, as one PDF to out, one
// page each; the team's name and the printing date head every page.
// Returns the number of pages; throws IoError when the PDF cannot be
// written.
int WritePlayerReports(QIODevice& out, const std::vector<PlayerHistory>& histories, const std::string& teamName,
                       const QString& printedOn);

// How many results the table lists, the newest; the chart shows them all.
inline constexpr int ReportTableRows = 12;
// How many tests the summary names, those run most lately.
inline constexpr int ReportSummaryTests = 3;

// The table's rows: indexes into the history's entries, the newest
// calendar dates first, then the results of no calendar date; at most
// ReportTableRows.
std::vector<std::size_t> ReportTableEntries(const PlayerHistory& history);

// What the table says about a result that is no proper one: "no such
// date" for a date that is no calendar date, "unreadable" for a result
// the chart cannot place; empty otherwise.
std::string ReportFlag(const HistoryEntry& entry);
