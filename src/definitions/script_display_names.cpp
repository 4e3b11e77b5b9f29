#include "definitions/script_display_names.h"

namespace {

struct ShippedScript {
    const char* Entry;
    const char* Shown;
};

// No shown name holds "script", so none can equal a coach's own entry,
// whose file name always does.
constexpr ShippedScript ShippedScripts[] = {
    {"Standard Beeptest Script", "20 m beep test (standard)"},
    {"Published Table Script", "20 m beep test, published table"},
    {"IRTL1 Script", "Intermittent recovery test, level 1"},
    {"IRTL2 Script", "Intermittent recovery test, level 2"},
};

} // namespace

QString ScriptDisplayName(const QString& entry)
{
    for (const ShippedScript& script : ShippedScripts)
        if (entry == QLatin1String(script.Entry))
            return QString::fromLatin1(script.Shown);
    return entry;
}
