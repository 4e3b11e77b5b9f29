#pragma once
// The player report: one A4 page per player that a coach hands to a player
// or a parent: name and shirt number, the latest and best result and the
// change since the previous test, a chart of the player's history (the
// team chart's own drawing) and a table of every result with its VO2 max
// estimate for the player's age and its health zone, the sources of both
// in a footnote. A table longer
// than the page goes on over further pages of the same player.

#include "statistics/player_history.h"

#include <QIODevice>
#include <QString>
#include <string>
#include <vector>

// Writes the reports of the histories, in order, as one PDF to out; the
// team's name and the printing date head every page. Returns the number of
// pages; throws IoError when the PDF cannot be written.
int WritePlayerReports(QIODevice& out, const std::vector<PlayerHistory>& histories, const std::string& teamName,
                       const QString& printedOn);

// How many table rows the first page and every further page of a report
// hold.
inline constexpr int ReportRowsFirstPage = 22; // leaves room for the sources of the estimates
inline constexpr int ReportRowsFurtherPage = 53;
