#pragma once
// A team's saved results as the statistics window charts them: one row per
// player, one column per test date, each cell the result text as stored and
// its score value on the chart's stage scale.

#include "definitions/stage_schedule.h"
#include "platform/locale_facts.h"
#include "statistics/statistics_trace.h"
#include "teams/player_details.h"

#include <QDate>
#include <map>
#include <string>
#include <vector>

class ResultSchedules;

// Which of a date's first two numbers is the day (see DateOrderOfFile).
enum class DayMonthOrder { DayFirst, MonthFirst };

// The day of a date column whose text is no calendar date.
inline constexpr qint64 NoCalendarDay = -1;

// One saved result as it stands in the file.
struct SavedResult {
    std::size_t Row = 0; // the player's row
    std::string Date;    // the date text as stored
    std::string Text;    // the result text without its test tag
    std::string Tag;     // the test tag; empty when the result has none
    float Score = 0.0f;  // 0 when it is not charted
};

struct ResultsMatrix {
    std::vector<std::string> PlayerNames;              // rows, in order of first appearance
    std::vector<std::string> PlayerNumbers;            // each row's shirt number, from its first line
    std::vector<PlayerDetails> Details;                // each row's birth and sex (its PLAYER line)
    std::vector<std::string> DateTexts;                // columns, by calendar date once read
    std::vector<qint64> DateDays;                      // each column's Julian day; NoCalendarDay when none
    std::vector<std::vector<float>> Scores;            // [row][column]; 0 means no result
    std::vector<std::vector<std::string>> ResultTexts; // [row][column]; empty means no result
    std::vector<std::vector<std::string>> TestTags;    // [row][column]; the result's test tag, if any
    std::vector<SavedResult> SavedResults;             // every result, in file order
    std::string TeamLineName;                          // the file's own (last) TEAM line, if any
    DayMonthOrder DateOrder = DayMonthOrder::DayFirst; // how the file's dates read (DateOrderOfFile)
};

// A result that has no place on the chart, and why.
struct SkippedResult {
    std::string Player;
    std::string Date;
    std::string Text;
    std::string Reason;
};

// What a reading found besides the matrix.
struct ResultsReading {
    std::vector<SkippedResult> Skipped;        // results that are not charted
    std::vector<std::string> UnreadableDates;  // date texts that are no calendar date; sorted last
    std::map<std::string, int> MissingScripts; // test tags without a script file, and their results
};

// How a result text decodes.
enum class ScoreStatus { Charted, NotAResult, StageOutOfRange };
struct ScoreReading {
    float Value = 0.0f;
    ScoreStatus Status = ScoreStatus::Charted;
};

inline constexpr int HighestChartStage = 21;

// The score value of a result text "stage:lap distance vo2": the stage plus
// the share of a minute that the laps of that stage took (lap x LapTime / 60).
// A text without two numbers, or whose first word holds anything but digits,
// ":", "." and ",", is not a result; a stage outside 0..21 has no
// lap time and is not charted; a lap time that is not positive and finite
// gives the stage alone. Traces the text and the value.
ScoreReading DecodeScore(const std::string& text, const StageSchedule& schedule, const StatisticsTrace& trace);

// The value clamped to [bottomStage, topStage].
float TruncScore(float value, int bottomStage, int topStage);

// True for digits, a separator, digits, the same separator, digits and
// nothing else; the separator is "/", "." or "-" or the locale's own.
bool ValidDate(const std::string& text, char localeSeparator);

// A team file reads the same on every system: which of a date's first two
// numbers is the day is settled by the file's own dates, never by the
// system's locale. A date with a number above 12 in one of those places
// settles it; the order most such dates show is the file's; a file whose
// dates settle nothing (or as many one way as the other) is read day first,
// the order in which the program saves.
struct FileDateOrder {
    DayMonthOrder Order = DayMonthOrder::DayFirst;
    int DayFirstDates = 0;   // dates that read only day first
    int MonthFirstDates = 0; // dates that read only month first
};
FileDateOrder DateOrderOfFile(const std::vector<std::string>& dateTexts, char localeSeparator);
// The trace line saying how a file's order was chosen where its dates did
// not settle it alone: none settles it, or they settle it both ways. Empty
// otherwise.
std::string DateOrderTraceLine(const FileDateOrder& order);

// The calendar date of a date text: a four-digit first number is the year
// (year, month, day); otherwise the year is last and the file's order of
// day and month is tried first, then the other one (a date that can only be
// read the other way is read so). A two-digit year is the year within 80
// years before and 19 after today. Invalid when nothing fits.
QDate ResultDate(const std::string& text, DayMonthOrder fileOrder, char localeSeparator, const QDate& today);

// Builds the matrix from the lines of a players file, orders the date
// columns by calendar date (stable; unreadable dates last) and traces what
// it read. Names are read as the main window reads them; never throws on a
// bad result or date.
// A result that carries a test tag is scored with its own script's lap
// times (see ResultSchedules), one without with the selected script's.
ResultsReading ReadResultsMatrix(ResultsMatrix& matrix, const std::vector<std::string>& lines,
                                 ResultSchedules& schedules, const environment::LocaleFacts& locale, const QDate& today,
                                 const StatisticsTrace& trace);
// Every result scored with one schedule.
ResultsReading ReadResultsMatrix(ResultsMatrix& matrix, const std::vector<std::string>& lines,
                                 const StageSchedule& schedule, const environment::LocaleFacts& locale,
                                 const QDate& today, const StatisticsTrace& trace);

// A player's name as the chart, the reports and the CSV show it: with his
// shirt number, "Sam Lee (4)", where another player has the same name.
std::string ShownPlayerName(const ResultsMatrix& matrix, std::size_t row);

// A stored result text split into the result and its test tag: the tag is
// the last of at least four blank-separated words when it is a well-formed
// tag. Without one the text stays whole.
struct TaggedResult {
    std::string Text;
    std::string Tag;
};
TaggedResult SplitTestTag(const std::string& stored);
