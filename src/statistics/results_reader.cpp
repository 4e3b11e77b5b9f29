/*
 * Reads a players file's lines into a ResultsMatrix. Each player line becomes a row, found
 * case-insensitively by name and shirt number. Each field that ValidDate accepts opens or reuses a
 * date column, and the field after it is the result: it is rejoined when a decimal comma split it,
 * parted from its test tag and scored by DecodeScore with that tag's schedule. Every result is
 * also kept in file order in SavedResults, and those not charted are listed as skipped.
 * SortDateColumns then settles the file's day/month order, orders the columns by calendar date and
 * permutes every per-column vector in step before the matrix is traced.
 */
#include "statistics/results_matrix.h"

#include "definitions/line_fields.h"
#include "definitions/test_tag.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"
#include "statistics/script_schedules.h"
#include "teams/players_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Dates and results keep only these characters; names are read as the
// main window reads them.
const KeptCharacters& ResultKeptCharacters()
{
    static const KeptCharacters kept =
        MakeKeptCharacters(" +-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_abcdefghijklmnopqrstuvwxyz");
    return kept;
}

// Look-ups ignore letter case.
std::string CaseKey(const std::string& text)
{
    return utf8::Text(text).toCaseFolded().toStdString();
}

// Maps case-folded keys to positions in a vector it appends to; it holds that vector by reference,
// so the vector must outlive it.
class CaselessIndex {
public:
    CaselessIndex(std::vector<std::string>& texts) : texts_(texts) {}
    // The index of text, appended when absent; `added` tells which. Texts
    // of one name are told apart by `within` (a player's shirt number).
    std::size_t Find(const std::string& text, bool& added, const std::string& within = {})
    {
        // The key joins the folded text and the trimmed `within` with a newline between them.
        // emplace keeps an existing entry, so "sam lee" after "Sam Lee" gets the first row, and
        // the first spelling is the one stored.
        const auto [it, inserted] = index_.emplace(CaseKey(text) + '\n' + TrimSpaces(within), texts_.size());
        added = inserted;
        if (inserted)
            texts_.push_back(text);
        return it->second;
    }

private:
    std::vector<std::string>& texts_;
    std::unordered_map<std::string, std::size_t> index_;
};

// An empty text is not all digits, so EndsInSplitDecimal never joins an empty word.
bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Splits on spaces only; runs of spaces give no empty words, so "9:4  1520" gives {"9:4", "1520"}.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// Where the decimal separator is a comma, a VO2 such as 45,20 reaches the
// line as two fields: "9:4 1520 45" and "20" (or "20 Tag" with a test tag).
// The second one is put back.
bool EndsInSplitDecimal(const std::string& result, const std::string& next)
{
    // "20" or "20" plus a test tag follows "9:4 1520 45" and joins it; "9:4 1520 45.2" joins
    // nothing, because its last word is not all digits.
    const std::vector<std::string> tail = Words(next);
    if (tail.empty() || tail.size() > 2 || !AllDigits(tail[0]) || (tail.size() == 2 && !IsTestTag(tail[1])))
        return false;
    const std::vector<std::string> words = Words(result);
    return words.size() == 3 && AllDigits(words[2]);
}

std::string RightAligned(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// AddColumn pads every existing row and AddRow sizes a new row to the current column count, so
// Scores, ResultTexts and TestTags stay rectangular.
void AddColumn(ResultsMatrix& matrix)
{
    for (std::size_t r = 0; r < matrix.Scores.size(); ++r) {
        matrix.Scores[r].push_back(0.0f);
        matrix.ResultTexts[r].emplace_back();
        matrix.TestTags[r].emplace_back();
    }
}

void AddRow(ResultsMatrix& matrix)
{
    matrix.Scores.emplace_back(matrix.DateTexts.size(), 0.0f);
    matrix.ResultTexts.emplace_back(matrix.DateTexts.size());
    matrix.TestTags.emplace_back(matrix.DateTexts.size());
}

// True when the first word of a result text holds only digits, ":", "."
// and ",": "-3:2" or "+3:2" is no result.
bool PlainScoreWord(const std::string& trimmed)
{
    // With no space, find gives npos and the whole text is checked; an empty text passes here, but
    // DecodeScore has already failed it on its empty parts.
    for (char c : trimmed.substr(0, trimmed.find(' ')))
        if (!((c >= '0' && c <= '9') || c == ':' || c == '.' || c == ','))
            return false;
    return true;
}

void SortDateColumns(ResultsMatrix& matrix, ResultsReading& reading, const environment::LocaleFacts& locale,
                     const QDate& today, const StatisticsTrace& trace);

} // namespace

ScoreReading DecodeScore(const std::string& text, const StageSchedule& schedule, const StatisticsTrace& trace)
{
    const std::string trimmed = TrimSpaces(text);
    // Digits go into the current part, and each blank, ",", "." or ":" moves to the next one, up
    // to part 5; any other character is dropped. "9:4 1520 45" gives "9", "4", "1520", "45", while
    // "9: 4" leaves part 1 empty and is no result.
    std::string parts[6];
    std::size_t part = 0;
    for (char c : trimmed) {
        if (c >= '0' && c <= '9')
            parts[part] += c;
        else if ((c == ' ' || c == ',' || c == '.' || c == ':') && part < 5)
            ++part;
    }
    ScoreReading reading;
    const auto stage = numtext::TryStrToInt(parts[0]);
    const auto lap = numtext::TryStrToInt(parts[1]);
    if (parts[0].empty() || parts[1].empty() || !stage || !lap || !PlainScoreWord(trimmed)) {
        reading.Status = ScoreStatus::NotAResult;
    } else if (*stage < 0 || *stage > HighestChartStage) {
        reading.Status = ScoreStatus::StageOutOfRange;
    } else {
        // The schedule's LapTime is indexed by stages 0 to 21 here.
        const long double lapTime = schedule.LapTime[std::size_t(*stage)];
        long double value = *stage;
        if (std::isfinite(lapTime) && lapTime > 0)
            value += (long double)(*lap) / (60.0L / lapTime);
        reading.Value = float(value);
    }
    // A result that is not charted keeps Value 0, so its trace line shows 0.00.
    std::string line = trimmed + " " + numtext::FixedWidth(reading.Value, 4, 2);
    if (reading.Status == ScoreStatus::NotAResult)
        line += " NOT A RESULT";
    else if (reading.Status == ScoreStatus::StageOutOfRange)
        line += " STAGE OUT OF RANGE";
    trace.Line(line);
    return reading;
}

float TruncScore(float value, int bottomStage, int topStage)
{
    float result = value;
    // The bottom check runs last, so it wins when bottomStage is above topStage; 22.3 with 1 and
    // 21 gives 21.
    if (float(topStage) < value)
        result = float(topStage);
    if (float(bottomStage) > value)
        result = float(bottomStage);
    return result;
}

std::string ShownPlayerName(const ResultsMatrix& matrix, std::size_t row)
{
    const std::string& name = matrix.PlayerNames[row];
    const std::string number = row < matrix.PlayerNumbers.size() ? TrimSpaces(matrix.PlayerNumbers[row]) : "";
    // A row without a shirt number is shown bare even when its name is shared.
    if (number.empty())
        return name;
    const std::string key = CaseKey(name);
    for (std::size_t other = 0; other < matrix.PlayerNames.size(); ++other)
        if (other != row && CaseKey(matrix.PlayerNames[other]) == key)
            return name + " (" + number + ")";
    return name;
}

TaggedResult SplitTestTag(const std::string& stored)
{
    const std::vector<std::string> words = Words(stored);
    if (words.size() < 4 || !IsTestTag(words.back()))
        return {stored, {}};
    // rfind finds the trailing word itself; the trim then drops the blanks that stood before it.
    std::string text = stored.substr(0, stored.rfind(words.back()));
    text.erase(text.find_last_not_of(' ') + 1);
    return {text, words.back()};
}

ResultsReading ReadResultsMatrix(ResultsMatrix& matrix, const std::vector<std::string>& lines,
                                 const StageSchedule& schedule, const environment::LocaleFacts& locale,
                                 const QDate& today, const StatisticsTrace& trace)
{
    // Wraps the one schedule so that both overloads share one reader.
    ResultSchedules schedules(schedule);
    return ReadResultsMatrix(matrix, lines, schedules, locale, today, trace);
}

ResultsReading ReadResultsMatrix(ResultsMatrix& matrix, const std::vector<std::string>& lines,
                                 ResultSchedules& schedules, const environment::LocaleFacts& locale, const QDate& today,
                                 const StatisticsTrace& trace)
{
    // Resets the matrix, so a second read keeps nothing of the first.
    matrix = ResultsMatrix();
    ResultsReading reading;
    CaselessIndex players(matrix.PlayerNames);
    CaselessIndex dates(matrix.DateTexts);
    LineFields nameFields;
    LineFields fields;
    // The details are read once, from all the lines, before the loop.
    const std::vector<NamedPlayerDetails> details = ReadPlayerDetails(lines);

    for (const std::string& line : lines) {
        const PlayersLineKind kind = ClassifyPlayersLine(nameFields, line);
        if (kind == PlayersLineKind::Setting && IsTeamLine(nameFields, line))
            matrix.TeamLineName = nameFields[1];
        if (kind != PlayersLineKind::Player)
            continue;
        // Players of one name are told apart by their shirt numbers.
        bool added = false;
        const std::size_t row = players.Find(nameFields[0], added, nameFields[1]);
        if (added) {
            AddRow(matrix);
            matrix.PlayerNumbers.push_back(nameFields[1]);
            matrix.Details.push_back(DetailsOfPlayer(details, nameFields[0], nameFields[1]));
        }

        // The name field is never taken for a date.
        SplitLineFields(fields, line, ResultKeptCharacters());
        // Starting at 1 keeps field 0, the name, from ever being taken for a date.
        std::size_t j = 1;
        // Stopping below LastFieldIndex leaves a field after each date for its result.
        while (j < fields.LastFieldIndex) {
            if (!ValidDate(fields[j], locale.DateSeparator)) {
                ++j;
                continue;
            }
            // The same date text in another case shares its column.
            const std::size_t column = dates.Find(fields[j], added);
            if (added)
                AddColumn(matrix);
            std::string result = fields[j + 1];
            std::size_t step = 2;
            // A joined field is used up, so the next search starts after it.
            if (j + 2 <= fields.LastFieldIndex && EndsInSplitDecimal(result, fields[j + 2])) {
                result += "," + fields[j + 2];
                step = 3;
            }
            const TaggedResult tagged = SplitTestTag(result);
            result = tagged.Text;
            const ScoreReading score = DecodeScore(result, schedules.For(tagged.Tag), trace);
            // A second result of one player on one date overwrites this cell, but both stay in
            // SavedResults.
            matrix.Scores[row][column] = score.Value;
            matrix.ResultTexts[row][column] = result;
            matrix.TestTags[row][column] = tagged.Tag;
            matrix.SavedResults.push_back({row, fields[j], result, tagged.Tag, score.Value});
            if (score.Status != ScoreStatus::Charted)
                reading.Skipped.push_back(
                    {matrix.PlayerNames[row], fields[j], result,
                     score.Status == ScoreStatus::NotAResult ? "not a result" : "stage out of range"});
            j += step;
        }
    }

    reading.MissingScripts = schedules.Missing();
    trace.Section();
    trace.Line("KORVALINDESSET RESULTS MATRIX");
    // Sorting comes before the trace table, so the table is in calendar order.
    SortDateColumns(matrix, reading, locale, today, trace);

    for (std::size_t r = 0; r < matrix.PlayerNames.size(); ++r) {
        std::string line = RightAligned(matrix.PlayerNames[r], 20);
        for (std::size_t c = 0; c < matrix.DateTexts.size(); ++c)
            line += " " + numtext::FixedWidth(matrix.Scores[r][c], 10, 2) + " " +
                    RightAligned(matrix.ResultTexts[r][c], 16);
        trace.Line(line);
    }
    return reading;
}

namespace {

void SortDateColumns(ResultsMatrix& matrix, ResultsReading& reading, const environment::LocaleFacts& locale,
                     const QDate& today, const StatisticsTrace& trace)
{
    const std::size_t count = matrix.DateTexts.size();
    const FileDateOrder fileOrder = DateOrderOfFile(matrix.DateTexts, locale.DateSeparator);
    matrix.DateOrder = fileOrder.Order;
    if (count > 0 && !DateOrderTraceLine(fileOrder).empty())
        trace.Line(DateOrderTraceLine(fileOrder));
    // Days are counted from 1899-12-30 and added back when stored. An unreadable date gets the
    // largest qint64 and so sorts last.
    const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    std::vector<qint64> days(count);
    for (std::size_t c = 0; c < count; ++c) {
        const QDate date = ResultDate(matrix.DateTexts[c], matrix.DateOrder, locale.DateSeparator, today);
        days[c] = date.isValid() ? date.toJulianDay() - dayZero : std::numeric_limits<qint64>::max();
        if (!date.isValid())
            reading.UnreadableDates.push_back(matrix.DateTexts[c]);
    }
    std::vector<std::size_t> order(count);
    for (std::size_t c = 0; c < count; ++c)
        order[c] = c;
    // The sort is stable, so columns of one day and all unreadable columns keep their order of
    // first appearance.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return days[a] < days[b]; });

    // Builds a copy in which slot c takes the old column order[c], then moves it back.
    auto permute = [&order](auto& values) {
        auto sorted = values;
        for (std::size_t c = 0; c < order.size(); ++c)
            sorted[c] = std::move(values[order[c]]);
        values = std::move(sorted);
    };
    permute(matrix.DateTexts);
    // Unreadable columns stay NoCalendarDay.
    matrix.DateDays.assign(count, NoCalendarDay);
    for (std::size_t c = 0; c < count; ++c)
        if (days[order[c]] != std::numeric_limits<qint64>::max())
            matrix.DateDays[c] = days[order[c]] + dayZero;
    for (std::size_t r = 0; r < matrix.PlayerNames.size(); ++r) {
        permute(matrix.Scores[r]);
        permute(matrix.ResultTexts[r]);
        permute(matrix.TestTags[r]);
    }

    for (std::size_t c = 0; c < count; ++c) {
        const qint64 day = days[order[c]];
        trace.Text(" DATES IN NATIVE FORM >>");
        // A readable date is traced as its day count from the base date, with one decimal.
        trace.Text(day == std::numeric_limits<qint64>::max() ? " " + matrix.DateTexts[c] + " (no date)"
                                                             : numtext::FixedWidth(double(day), 10, 1));
    }
    trace.Section();
    trace.End();
}

} // namespace
