// A script as the script list reads it when chosen: keyword lines, the
// programme, the refusal check, all traced into a bounded log.

#include "definitions/line_fields.h"
#include "definitions/programme.h"
#include "definitions/script_catalogue.h"
#include "definitions/script_reader.h"
#include "fuzz_support.h"
#include "platform/diagnostic_log.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureCoreApplication("fuzz_script");
    static ScriptSettings settings;
    static ScriptKeywordTable table;
    static LineFields fields;
    static bool built = false;
    if (!built) {
        BuildScriptKeywordTable(table, settings);
        built = true;
    }

    const QString folder = fuzzsupport::Folder();
    fuzzsupport::WriteInput("Fuzz Script.txt", data, size);
    DiagnosticLog log;
    LogOpen(log, folder + "test.txt");
    RestoreScriptDefaults(settings);
    StageSchedule schedule;
    TestProgramme programme;
    try {
        Read_ScriptFile(table, fields, log, folder, "Fuzz Script.txt");
        ComputeLapTimes(settings, schedule);
        ReadTestProgramme(programme, log, folder, "Fuzz Script.txt");
        RunRefusalMessage(settings, schedule, programme, 1, "Fuzz Script");
    } catch (const IoError&) {
    } catch (const ConvertError&) {
    }
    LogClose(log);
    // The trace never passes its cap.
    if (QFileInfo(folder + "test.txt").size() > qint64(MaxLogBytes))
        std::abort();
    return 0;
}
