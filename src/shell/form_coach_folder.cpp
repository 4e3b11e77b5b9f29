// The coach's folder: which folder the program works in, the shipped scripts
// put there (the other shipped files are read where they were installed), and
// the script and team the coach used last.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "platform/coach_settings.h"
#include "platform/errors.h"
#include "platform/program_folder.h"
#include "platform/window_places.h"
#include "shell/team_selection.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>

QString TForm1::ChooseProgramFolder()
{
    const programfolder::FolderChoice choice = programfolder::CurrentChoice();
    ShippedFolder = choice.ShippedFolder;
    // The folder must stand before its lock can be taken; the shipped files
    // come in only once this copy holds it (FillProgramFolder).
    QDir().mkpath(choice.Folder);
    return choice.Folder;
}

void TForm1::FillProgramFolder()
{
    // A folder that cannot be filled is reported; the file check that
    // follows names what is missing.
    if (!ShippedFolder.isEmpty()) {
        try {
            programfolder::SeedProgramFolder(ShippedFolder, ProgramFolder);
        } catch (const IoError& error) {
            msgbox::Error(this, "The program's files could not be put into the folder " +
                                    QDir::toNativeSeparators(ProgramFolder) + "\r" +
                                    QString::fromLocal8Bit(error.what()));
        }
    }
    // Which files are the coach's own is seen now, once the older shipped
    // copies are gone.
    Data = programfolder::DataFiles(ProgramFolder, ShippedFolder);
}

void TForm1::RestoreLastChoices()
{
    const CoachSettings last = ReadCoachSettings(ProgramFolder);
    {
        const QSignalBlocker quiet(CountIn1);
        CountIn1->setChecked(last.CountIn);
    }
    SetVoiceVolume(last.VoiceVolume);
    GymScreenName = last.GymScreen;
    if (!last.Team.isEmpty()) {
        const std::string team = last.Team.toStdString();
        for (std::size_t i = 0; i < TeamFiles.size(); ++i)
            if (TeamFiles[i] == team)
                TeamCombo->setCurrentIndex(int(i));
    }
    if (!last.Script.isEmpty()) {
        const int script = ScriptFileCombo->findData(ScriptEntryText(last.Script));
        if (script >= 0)
            ScriptFileCombo->setCurrentIndex(script);
    }
}

void TForm1::RememberChoices()
{
    // A copy that did not start (another one runs on the folder), or a failed
    // start, chose nothing: the coach's last choice stays as it was.
    if (ProgramFolder.isEmpty() || !startupDone_ || startupFailed_)
        return;
    CoachSettings now;
    if (ScriptFileCombo->currentIndex() >= 0)
        now.Script = ScriptFileName(ProgramFolder, ScriptFileCombo->currentData().toString());
    const int team = SelectedTeamFile(*this);
    if (team >= 0)
        now.Team = QString::fromStdString(TeamFiles[std::size_t(team)]);
    now.CountIn = CountIn1->isChecked();
    now.VoiceVolume = VoiceVolume;
    now.GymScreen = GymScreenName;
    WriteCoachSettings(ProgramFolder, now); // a convenience: a failure costs nothing
}

bool TForm1::RestoreWindowPlace()
{
    // Before start-up: the folder is the one start-up will choose.
    const QByteArray place = ReadWindowPlace(programfolder::CurrentChoice().Folder, MainWindowPlace);
    return !place.isEmpty() && restoreGeometry(place);
}

void TForm1::RememberWindowPlace()
{
    if (ProgramFolder.isEmpty() || !startupDone_ || startupFailed_)
        return;
    WriteWindowPlace(ProgramFolder, MainWindowPlace, saveGeometry()); // a convenience, as the choices
}
