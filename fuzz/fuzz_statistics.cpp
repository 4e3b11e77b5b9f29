// A players file as the statistics window reads it: names, result texts and
// dates of every kind give a matrix (bad ones skipped or traced), never a
// crash.

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/locale_facts.h"
#include "platform/text_file.h"
#include "statistics/results_matrix.h"
#include "teams/players_file_text.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureCoreApplication("fuzz_statistics");
    static const StageSchedule schedule = [] {
        StageSchedule s;
        s.LapTime.fill(6.0f);
        return s;
    }();
    static std::size_t traced = 0;
    static const StatisticsTrace trace{[](const std::string& text) { traced += text.size(); }, [] { ++traced; }};

    const QString path = fuzzsupport::WriteInput("FuzzPlayers.txt", data, size);
    std::vector<std::string> lines;
    try {
        lines = ReadPlayersFileLines(path);
    } catch (const IoError&) {
        return 0; // refused by the file gate
    }
    environment::LocaleFacts locale;
    locale.DateSeparator = size > 0 && data[0] % 2 ? '.' : '/';
    locale.ShortDatePattern = locale.DateSeparator == '.' ? "dd.MM.yyyy" : "dd/MM/yyyy";
    ResultsMatrix matrix;
    ReadResultsMatrix(matrix, lines, schedule, locale, QDate(2026, 12, 13), trace);
    return 0;
}
