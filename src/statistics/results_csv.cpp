#include "statistics/results_csv.h"

#include "platform/ansi_text.h"
#include "platform/number_text.h"
#include "statistics/script_schedules.h"

#include <QString>
#include <algorithm>
#include <sstream>

namespace {

std::string Utf8(const std::string& ansiText)
{
    return ansi::FromAnsi(ansiText).toUtf8().toStdString();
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

std::string ResultsCsv(const ResultsMatrix& matrix, const environment::LocaleFacts& locale, const QDate& today)
{
    std::string csv = std::string(Utf8ByteOrderMark) + "Player,Date,Stage:Lap,Metres,VO2,Score,Test\r\n";
    for (const SavedResult& result : matrix.SavedResults) {
        if (result.Text.empty())
            continue;
        const QDate date = ResultDate(result.Date, matrix.DateOrder, locale.DateSeparator, today);
        const std::string dateText = date.isValid() ? date.toString("yyyy-MM-dd").toStdString() : Utf8(result.Date);
        std::vector<std::string> parts = BlankParts(result.Text);
        parts.resize(std::max<std::size_t>(parts.size(), 3));
        csv += CsvField(Utf8(matrix.PlayerNames[result.Row])) + "," + CsvField(dateText) + "," +
               CsvField(Utf8(parts[0])) + "," + CsvField(Utf8(parts[1])) + "," +
               CsvField(Utf8(DecimalPoint(parts[2]))) + "," +
               (result.Score == 0.0f ? std::string() : numtext::Fixed(result.Score, 2)) + "," +
               CsvField(TestNameOfTag(result.Tag)) + "\r\n";
    }
    return csv;
}
