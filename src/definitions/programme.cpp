#include "definitions/programme.h"

#include "definitions/line_fields.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

#include <algorithm>

void SetDefaultProgramme(TestProgramme& programme)
{
    programme.Steps.fill(ProgrammeStep{' ', 0});
    programme.Steps[0] = ProgrammeStep{'R', 250};
}

void ApplyStepKind(const std::string& upperText, char& kind)
{
    if (Contains(upperText, "START"))
        kind = 'S';
    if (Contains(upperText, "RUN"))
        kind = 'R';
    if (Contains(upperText, "REST"))
        kind = 'P';
}

std::vector<std::string> RepeatLineWords(const std::string& line)
{
    std::vector<std::string> words(1);
    for (const char c : line) {
        if (c != ' ')
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    return words;
}

namespace {

class ProgrammeBuilder {
public:
    ProgrammeBuilder(TestProgramme& programme, DiagnosticLog& log) : programme_(programme), log_(log) {}

    void AddLine(const std::string& line)
    {
        LogLine(log_, "----" + line + "----");
        if (line.empty())
            return;
        const std::string upper = UpperCase(line);
        if (Contains(upper, "REPEAT")) {
            ExpandRepeat(line);
            return;
        }
        ProgrammeStep& step = programme_.Steps[p_];
        ApplyStepKind(upper, step.Kind);
        // The digits of the line, run together, are its value; too many for
        // a 32-bit integer (or none) leave the value as it was.
        std::string digits;
        for (const char c : line)
            if (c >= '0' && c <= '9')
                digits += c;
        if (const auto value = numtext::TryStrToInt(digits))
            step.Value = *value;
        Advance();
    }

private:
    void Advance()
    {
        if (p_ < LastProgrammeStep)
            ++p_;
    }

    void ExpandRepeat(const std::string& line)
    {
        const std::vector<std::string> words = RepeatLineWords(line);
        auto word = [&words](std::size_t i) -> const std::string& {
            static const std::string empty;
            return i < words.size() ? words[i] : empty;
        };
        const std::int32_t count = numtext::StrToInt(word(1));
        const std::size_t pairs = (words.size() - 1) / 2;
        if (pairs == 0)
            return;
        std::uint64_t traced = 0;
        for (std::int32_t round = 0; round < count; ++round) {
            // Once a whole round has been written into the last step, every
            // further round writes the same kinds and values there again:
            // stop rather than spend a huge count repeating it.
            const bool atLastStep = p_ == LastProgrammeStep;
            for (std::size_t k = 1; k <= pairs; ++k) {
                const std::string& kindWord = word(2 * k);
                const std::string& valueWord = word(2 * k + 1);
                if (round < MaxTracedRepeatRounds && traced < MaxTracedRepeatSteps) {
                    LogLine(log_, kindWord + " " + valueWord);
                    ++traced;
                }
                ProgrammeStep& step = programme_.Steps[p_];
                ApplyStepKind(UpperCase(kindWord), step.Kind);
                if (!valueWord.empty())
                    step.Value = numtext::StrToInt(valueWord);
                Advance();
            }
            if (atLastStep)
                break;
        }
        // The trace of one line stays short however far the line expands.
        const std::uint64_t expanded = std::uint64_t(std::max(count, 0)) * pairs;
        if (expanded > traced)
            LogLine(log_, "REPEAT: " + std::to_string(expanded - traced) + " more steps not traced");
    }

    TestProgramme& programme_;
    DiagnosticLog& log_;
    int p_ = 0;
};

} // namespace

void ReadProgrammeLines(TestProgramme& programme, DiagnosticLog& log, const std::vector<std::string>& lines)
{
    SetDefaultProgramme(programme);
    ProgrammeBuilder builder(programme, log);
    for (const std::string& line : lines)
        builder.AddLine(line);
}

void ReadTestProgramme(TestProgramme& programme, DiagnosticLog& log, const QString& programFolder,
                       const QString& fileName)
{
    // The default programme is set before the file is opened, as the reader
    // always has done.
    SetDefaultProgramme(programme);
    ReadProgrammeLines(programme, log, textfile::ReadLines(programFolder + fileName));
}
