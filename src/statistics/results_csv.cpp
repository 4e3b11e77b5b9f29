#include "statistics/results_csv.h"

#include "definitions/line_fields.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"
#include "statistics/age_estimates.h"
#include "statistics/script_schedules.h"

#include <QString>
#include <algorithm>
#include <sstream>

namespace {

// The file's texts are UTF-8 already; a stray byte becomes U+FFFD.
std::string Utf8(const std::string& text)
{
    return utf8::Bytes(utf8::Text(text));
}

std::vector<std::string> BlankParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        parts.push_back(word);
    return parts;
}

// A VO2 max written under a decimal comma ("45,20") with the point.
std::string DecimalPoint(std::string vo2)
{
    std::replace(vo2.begin(), vo2.end(), ',', '.');
    return vo2;
}

} // namespace

std::string CsvField(const std::string& utf8)
{
    std::string text = utf8;
    if (!text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos)
        text.insert(0, "'");
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvText(const std::string& utf8)
{
    const std::string field = CsvField(utf8);
    return !field.empty() && field.front() == '"' ? field : "\"" + field + "\"";
}

namespace {

// A cell that should hold a number: as it is when it is one (digits, at
// most one point), else as quoted text so that nothing is lost.
std::string NumberCell(const std::string& text)
{
    const bool number = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
                        std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
    return number || text.empty() ? text : CsvText(Utf8(text));
}

// "9:4" as the two cells 9 and 4; a text that is not stage:lap whole in
// the first cell.
std::pair<std::string, std::string> StageAndLap(const std::string& stageLap)
{
    const std::size_t colon = stageLap.find(':');
    if (colon == std::string::npos || stageLap.find(':', colon + 1) != std::string::npos)
        return {NumberCell(stageLap), {}};
    const std::string stage = stageLap.substr(0, colon);
    const std::string lap = stageLap.substr(colon + 1);
    const bool digits = !stage.empty() && !lap.empty() && stage.find_first_not_of("0123456789") == std::string::npos &&
                        lap.find_first_not_of("0123456789") == std::string::npos;
    if (!digits)
        return {CsvText(Utf8(stageLap)), {}};
    return {stage, lap};
}

} // namespace

std::string ResultsCsv(const ResultsMatrix& matrix, const environment::LocaleFacts& locale, const QDate& today)
{
    std::string csv =
        std::string(Utf8ByteOrderMark) + "Player,Date,Stage,Lap,Metres,VO2,Score,Test,Age,Sex,Estimate,Zone\r\n";
    for (const SavedResult& result : matrix.SavedResults) {
        if (result.Text.empty())
            continue;
        const QDate date = ResultDate(result.Date, matrix.DateOrder, locale.DateSeparator, today);
        const std::string dateText =
            date.isValid() ? date.toString("yyyy-MM-dd").toStdString() : CsvText(Utf8(result.Date));
        std::vector<std::string> parts = BlankParts(result.Text);
        parts.resize(std::max<std::size_t>(parts.size(), 3));
        const PlayerDetails details = result.Row < matrix.Details.size() ? matrix.Details[result.Row] : PlayerDetails();
        const AgeAwareEstimate estimate = EstimateForResult(parts[0], parts[2], result.Tag, details, date);
        const auto [stage, lap] = StageAndLap(parts[0]);
        // The figure of the estimate named beside it; a VO2 max that is no
        // number stays as stored.
        const std::string vo2 = estimate.Vo2 ? numtext::Fixed(*estimate.Vo2, 2) : NumberCell(DecimalPoint(parts[2]));
        csv += CsvText(Utf8(ShownPlayerName(matrix, result.Row))) + "," + dateText + "," + stage + "," + lap + "," +
               NumberCell(parts[1]) + "," + vo2 + "," +
               (result.Score == 0.0f ? std::string() : numtext::Fixed(result.Score, 2)) + "," +
               CsvText(TestNameOfTag(result.Tag)) + "," + (estimate.Age ? IntToText(*estimate.Age) : std::string()) +
               "," + CsvText(SexLetter(details.Sex)) + "," + CsvText(EstimateSourceName(estimate.Source)) + "," +
               CsvText(estimate.Zone ? HealthZoneText(*estimate.Zone) : std::string()) + "\r\n";
    }
    return csv;
}
