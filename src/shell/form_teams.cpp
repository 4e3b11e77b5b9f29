// The main window's team list: the players files of the program folder
// listed as teams (under their names as the folder gives them, Windows-1252
// bytes included), a change of team with its save question, "Add New Team"
// and the players editor's way in and out, deleting a team, and loading the
// selected team's roster onto the player buttons. Saving the results
// recorded is form_results.cpp's.

#include "shell/main_window.h"
#include "widgets/paint_box.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "shell/team_selection.h"
#include "teams/journal_offer.h"
#include "teams/players_file.h"
#include "teams/players_file_text.h"
#include "teams/players_form.h"
#include "teams/team_deletion.h"
#include "teams/team_names.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QPointer>

namespace {

// QComboBox tells of no drop-down: watch its pop-up being shown. The bin
// follows the list: disabled while a test runs, as the list is.
class TeamComboDropDownWatch : public QObject {
public:
    TeamComboDropDownWatch(TForm1* form, QComboBox* combo)
        : QObject(combo), form_(form), combo_(combo), bin_(form->DeleteTeamButton)
    {
        setObjectName("TeamComboDropDownWatch");
        combo->view()->parentWidget()->installEventFilter(this);
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == combo_) {
            if (event->type() == QEvent::EnabledChange && bin_)
                bin_->setEnabled(combo_->isEnabled());
        } else if (event->type() == QEvent::Show) {
            Guarded(form_, [this] { form_->TeamComboDropDown(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1* form_;
    QComboBox* combo_;
    QPointer<QWidget> bin_;
};

} // namespace

int SelectedTeamFile(const TForm1& form)
{
    const int index = form.TeamCombo->currentIndex();
    return index >= 0 && std::size_t(index) < form.TeamFiles.size() ? index : -1;
}

QString TeamFilePath(const TForm1& form, int index)
{
    return TeamFilePath(form, form.TeamFiles[std::size_t(index)]);
}

QString TeamFilePath(const TForm1& form, const std::string& fileName)
{
    const QString path = form.ProgramFolder + QString::fromStdString(fileName);
    RequireOwnPlayersFile(path);
    return path;
}

bool SelectTeam(TForm1& form, const QString& fileName, const QString& teamName)
{
    const std::string file = fileName.toStdString();
    for (std::size_t i = 0; i < form.TeamFiles.size(); ++i) {
        if (form.TeamFiles[i] == file) {
            form.TeamCombo->setCurrentIndex(int(i));
            return true;
        }
    }
    for (int i = 0; i < int(form.TeamFiles.size()); ++i) {
        if (form.TeamCombo->itemText(i).compare(teamName, Qt::CaseInsensitive) == 0) {
            form.TeamCombo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void TForm1::InitialiseTeamCombo()
{
    if (!TeamCombo->findChild<QObject*>("TeamComboDropDownWatch", Qt::FindDirectChildrenOnly))
        new TeamComboDropDownWatch(this, TeamCombo);

    TeamCombo->clear();
    TeamFiles.clear();
    QStringList names;
    for (const QString& fileName : filenames::ListEntries(ProgramFolder, ".txt")) {
        LogLine(Log, utf8::Bytes(fileName));
        if (!IsPlayersFileName(fileName))
            continue;
        if (filecheck::IsLink(ProgramFolder + fileName))
            LogLine(Log, PlayersFileLinkWarning);
        const QString team = TeamNameOfFile(fileName);
        const int position = SortedTeamPosition(names, team);
        names.insert(position, team);
        TeamFiles.insert(TeamFiles.begin() + position, fileName.toStdString());
    }
    TeamCombo->addItems(names);
    // With no team nothing is selected; "Add New Team" stays last.
    TeamCombo->setCurrentIndex(names.isEmpty() ? -1 : 0);
    TeamCombo->addItem(AddNewTeamEntry);
    if (names.isEmpty())
        TeamCombo->setCurrentIndex(-1);
}

void TForm1::TeamComboDropDown()
{
    PreviousTeamIndex = TeamCombo->currentIndex();
}

void TForm1::TeamComboChange()
{
    // The results recorded go to the roster's own file, whichever entry is
    // chosen; their team stays selected unless they are saved or dropped.
    if (!OfferToSaveResults()) {
        TeamCombo->setCurrentIndex(PreviousTeamIndex);
        return;
    }
    if (TeamCombo->currentIndex() == TeamCombo->count() - 1) { // "Add New Team"
        NewTeamMode = true;
        if (PlayersForm)
            PlayersForm->exec();
        RepaintRequested = true;
        PaintBox1->update();
    }
    Read_PlayersFile();
    RememberChoices();
}

PlayersEditorInput TForm1::PlayersEditorInputNow() const
{
    PlayersEditorInput input;
    input.ProgramFolder = ProgramFolder;
    input.NewTeam = NewTeamMode;
    input.TeamName = Roster.TeamName;
    const int team = SelectedTeamFile(*this);
    if (team >= 0) {
        input.ListName = TeamCombo->itemText(team);
        input.FilePath = ProgramFolder + QString::fromStdString(TeamFiles[std::size_t(team)]);
    }
    for (int i = 0; i < int(TeamFiles.size()); ++i) {
        if (NewTeamMode || i != team)
            input.OtherTeams << TeamCombo->itemText(i);
    }
    return input;
}

void TForm1::PlayersEditorClosed(const PlayersEditorOutcome& outcome)
{
    if (outcome.Written) {
        // Results kept in the journals for the team go to its renamed file.
        const int team = SelectedTeamFile(*this);
        if (!NewTeamMode && team >= 0 && TeamFiles[std::size_t(team)] != outcome.FileName.toStdString()) {
            const std::string oldFile = TeamFiles[std::size_t(team)];
            WriteJournal([&] { NoteTeamRenamed(ProgramFolder, Journal, oldFile, outcome.FileName.toStdString()); });
        }
        // A player's mark as not taking part follows his new name.
        std::set<std::string> stillExcluded;
        for (const auto& [oldName, newName] : outcome.Renamed) {
            if (Roster.Excluded.contains(oldName))
                stillExcluded.insert(newName);
        }
        for (const auto& renamed : outcome.Renamed)
            Roster.Excluded.erase(renamed.first);
        Roster.Excluded.insert(stillExcluded.begin(), stillExcluded.end());
        InitialiseTeamCombo();
        SelectTeam(*this, outcome.FileName, outcome.TeamName);
        NewTeamMode = false;
    } else if (NewTeamMode) {
        TeamCombo->setCurrentIndex(PreviousTeamIndex);
        NewTeamMode = false;
    }
}

void TForm1::DeleteTeamButtonClick()
{
    if (Run.Running)
        return; // the bin is disabled while a test runs
    if (TeamCombo->count() <= 2) {
        msgbox::Error(this, "Cannot delete the last team");
        return;
    }
    const int team = SelectedTeamFile(*this);
    if (team < 0)
        return;
    const QString name = TeamCombo->itemText(team);
    if (msgbox::Confirm(this, "Delete team " + name + " and all its results?",
                        msgbox::Yes | msgbox::No | msgbox::DefaultNo) != msgbox::Answer::Yes)
        return;
    const std::string fileName = TeamFiles[std::size_t(team)];
    QString outcome;
    bool moved = false;
    try {
        const QString aside =
            MoveTeamFileAside(ProgramFolder, QString::fromStdString(fileName), clock_source::LocalNow());
        moved = true;
        outcome = "Team " + name + " was deleted. Its file was moved to:\r" + QDir::toNativeSeparators(aside);
    } catch (const IoError& error) {
        outcome = "Team " + name + " could not be deleted.\r" + QString::fromLocal8Bit(error.what());
    }
    if (moved && Roster.ScoresUnsaved && Roster.FileName == fileName) {
        // The results recorded for that team went with it, by the coach's word.
        Roster.ScoresUnsaved = false;
        WriteJournal([this] { Journal.Close(); });
    }
    // The list shows what is in the folder now, whatever happened.
    InitialiseTeamCombo();
    Read_PlayersFile();
    if (moved)
        msgbox::Show(this, "Information", outcome, msgbox::Icon::Information, msgbox::Ok);
    else
        msgbox::Error(this, outcome);
}

void TForm1::Read_PlayersFile()
{
    LogSection(Log);
    LogLine(Log, "Reading Application Players.txt File");
    // With no team in the list the roster is empty.
    const int team = SelectedTeamFile(*this);
    const std::vector<std::string> lines =
        team >= 0 ? ReadPlayersFileLines(TeamFilePath(*this, team)) : std::vector<std::string>();
    const RosterLoadOutcome loaded = LoadRoster(Roster, Settings.TeamName, Fields, Log, lines);
    // A result of the last run can no longer be set on the players loaded.
    Undo.Clear();
    SpottersTeamLoaded();
    if (!Run.Running)
        Course.Forget();
    Roster.FileName = team >= 0 ? TeamFiles[std::size_t(team)] : std::string();
    // A file without a team line is the team its list entry names.
    if (Roster.TeamName.empty() && team >= 0)
        Roster.TeamName = utf8::Bytes(TeamCombo->itemText(team));
    ReleaseLongLine(Fields);
    ShowRosterOnButtons();
    PreviousTeamIndex = TeamCombo->currentIndex();

    // Players without a button are named once, as the team is loaded.
    QStringList leftOut;
    for (int k = 1; k <= RosterSize; ++k) {
        if (PlayerButtons[std::size_t(k - 1)]->isHidden() && !Roster.Slots[std::size_t(k - 1)].Name.empty())
            leftOut << utf8::Text(Roster.Slots[std::size_t(k - 1)].Name);
    }
    for (const std::string& name : loaded.LeftOut)
        leftOut << utf8::Text(name);
    if (!leftOut.isEmpty())
        msgbox::Warning(this, "Team " + utf8::Text(Roster.TeamName) +
                                  " has more players than this screen has "
                                  "buttons for. These players have no button and cannot be recorded:\r" +
                                  leftOut.join(", "));
}
