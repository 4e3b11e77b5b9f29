// The menu commands and the orderly shutdown of the main window.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "definitions/test_tag.h"
#include "gym/gym_display_window.h"
#include "platform/file_check.h"
#include "platform/locale_facts.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "platform/window_places.h"
#include "shell/coach_messages.h"
#include "shell/information_window.h"
#include "shell/team_selection.h"
#include "statistics/statistics_window.h"
#include "teams/players_form.h"
#include "widgets/message_box.h"
#include "widgets/paint_box.h"
#include "widgets/shell_opener.h"

#include <QComboBox>
#include <QTimer>

void TForm1::EditStaffFile1Click()
{
    // Not during a run: the roster read again would reset the buttons while
    // the run goes on, and a player could get a second result in it.
    if (Run.Running)
        return;
    // The roster is read again after the editor, which would drop results
    // recorded and not yet saved: offer to save them first.
    if (!OfferToSaveResults())
        return;
    PlayersForm->exec();
    Read_PlayersFile();
    RepaintRequested = true;
    PaintBox1->update();
}

void TForm1::Statistics1Click()
{
    StatisticsInput& input = StatisticsWindow->Input;
    const int team = SelectedTeamFile(*this);
    input.ProgramFolder = ProgramFolder;
    input.TeamFilePath = team >= 0 ? TeamFilePath(*this, team) : QString();
    input.TeamFileName = team >= 0 ? TeamFiles[std::size_t(team)] : std::string();
    input.TeamListName = team >= 0 ? utf8::Bytes(TeamCombo->currentText()) : std::string();
    input.ResultsUnsaved = Roster.ScoresUnsaved;
    input.Schedule = Schedule;
    input.ScriptTag = TestTagOfScript(utf8::Bytes(ScriptFileName(ProgramFolder, SelectedScriptEntry())));
    input.Locale = environment::Locale();
    input.Trace = {[this](const std::string& text) { LogWrite(Log, text); }, [this] { LogEndLine(Log); }};
    // The window comes back where the coach left it.
    const QByteArray place = ReadWindowPlace(ProgramFolder, StatisticsWindowPlace);
    if (!place.isEmpty())
        StatisticsWindow->restoreGeometry(place);
    StatisticsWindow->exec();
    WriteWindowPlace(ProgramFolder, StatisticsWindowPlace, StatisticsWindow->saveGeometry());
    RepaintRequested = true;
    PaintBox1->update();
}

void TForm1::About1Click()
{
    InformationWindow->exec();
    RepaintRequested = true;
    PaintBox1->update();
}

void TForm1::Contents1Click()
{
    // The viewer is not waited for; a document that cannot be shown is said
    // so, with its place, so the coach can open it another way.
    const QString path = DataFile("BeepTestHelpFile.pdf");
    if (!filecheck::Exists(path))
        msgbox::Warning(this, HelpFileMissingText(path));
    else if (!shell::OpenDocument(path))
        msgbox::Warning(this, NoPdfViewerText(path));
}

void TForm1::Exit1Click()
{
    LogSection(Log);
    LogLine(Log, "INTO Exit1Click");
    close();
}

void TForm1::FormClose()
{
    RememberChoices();
    RememberWindowPlace();
    LogSection(Log);
    LogLine(Log, "Closing BeepTest");
    Run.Paused = false;
    // The clocks stop their own timers and withdraw a beep handed ahead.
    Beeps.Disable();
    Rests.Cancel();
    MinuteTimer->stop();
    GfxTimer->stop();
    Run.Running = false;
    Run.Resting = false;
    TrackPicture = QImage();
    TeamFiles.clear();
    if (GymDisplay)
        GymDisplay->close();
    SpottersShutdown();
    LogClose(Log);
}
