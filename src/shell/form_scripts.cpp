// The main window's script list: filling it at start-up and choosing a
// script.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "definitions/script_display_names.h"
#include "definitions/script_reader.h"
#include "shell/form_voice.h"
#include "widgets/message_box.h"

#include <QComboBox>

namespace {

// QComboBox has no sorted mode: each entry goes where the list's order of
// shown names puts it. The entry itself (the file's name less ".txt") is the
// item's data.
void InsertSorted(QComboBox* combo, const QString& entry)
{
    const QString shown = ScriptDisplayName(entry);
    int index = 0;
    while (index < combo->count() && !ScriptEntryLess(shown, combo->itemText(index)))
        ++index;
    combo->insertItem(index, shown, entry);
}

} // namespace

void TForm1::InitialiseScriptCombo()
{
    ScriptFileCombo->clear();
    SetDefaultProgramme(Programme);
    const std::vector<QString> entries = ListScripts(Log, ProgramFolder);
    for (const QString& entry : entries)
        InsertSorted(ScriptFileCombo, entry);
    std::vector<QString> listed;
    for (int i = 0; i < ScriptFileCombo->count(); ++i)
        listed.push_back(ScriptFileCombo->itemData(i).toString());
    ScriptFileCombo->setCurrentIndex(StandardScriptIndex(listed));
    PlaceRecordingControls();
}

// The selected script file's entry, whatever name the list shows for it.
QString TForm1::SelectedScriptEntry() const
{
    return ScriptFileCombo->currentData().isValid() ? ScriptFileCombo->currentData().toString()
                                                    : ScriptFileCombo->currentText();
}

void TForm1::ScriptFileComboChange()
{
    LogSection(Log);
    LogLine(Log, " INTO ScriptFileComboChange");
    const QString entry = SelectedScriptEntry();
    const ScriptKind kind = ClassifyScript(entry);
    ScriptIsIRTL1 = kind.IRTL1;
    ScriptIsIRTL2 = kind.IRTL2;

    RestoreScriptDefaults(Settings);
    const QString fileName = ScriptFileName(ProgramFolder, entry);
    Read_ScriptFile(Keywords, Fields, Log, ProgramFolder, fileName); // an unreadable script ends here
    ComputeLapTimes(Settings, Schedule);
    setWindowTitle(ScriptCaption(Settings.LapDistance, VersionText));
    ReadTestProgramme(Programme, Log, ProgramFolder, fileName);
    PrepareVoice(*this);

    // The script stays chosen; the coach learns now, not at Start, that a
    // run of it cannot begin.
    if (const auto message = RunRefusalMessage(Settings, Schedule, Programme, StartStage, entry))
        msgbox::Warning(this, *message);
    RememberChoices();
}
