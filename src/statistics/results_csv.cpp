#include "statistics/results_csv.h"

#include "platform/ansi_text.h"
#include "platform/number_text.h"

#include <QString>
#include <sstream>

namespace {

std::string Utf8(const std::string& ansiText) { return ansi::FromAnsi(ansiText).toUtf8().toStdString(); }

std::vector<std::string> BlankParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        parts.push_back(word);
    return parts;
}

}  // namespace

std::string CsvField(const std::string& utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ResultsCsv(const ResultsMatrix& matrix, const environment::LocaleFacts& locale, const QDate& today)
{
    std::vector<std::string> dates;
    for (const std::string& text : matrix.DateTexts) {
        const QDate date = ResultDate(text, locale, today);
        dates.push_back(date.isValid() ? date.toString("yyyy-MM-dd").toStdString() : Utf8(text));
    }
    std::string csv = "Player,Date,Stage:Lap,Metres,VO2,Score\r\n";
    for (std::size_t r = 0; r < matrix.PlayerNames.size(); ++r) {
        for (std::size_t c = 0; c < matrix.DateTexts.size(); ++c) {
            const std::string& result = matrix.ResultTexts[r][c];
            if (result.empty())
                continue;
            std::vector<std::string> parts = BlankParts(result);
            parts.resize(std::max<std::size_t>(parts.size(), 3));
            csv += CsvField(Utf8(matrix.PlayerNames[r])) + "," + CsvField(dates[c]) + "," + CsvField(Utf8(parts[0]))
                   + "," + CsvField(Utf8(parts[1])) + "," + CsvField(Utf8(parts[2])) + ","
                   + numtext::Fixed(matrix.Scores[r][c], 2) + "\r\n";
        }
    }
    return csv;
}
