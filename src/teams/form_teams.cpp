// The main window's team list, the roster of the selected team and the
// saving of recorded results.

#include "shell/main_window.h"
#include "track/paint_box.h"

#include "platform/environment.h"
#include "platform/error_guard.h"
#include "platform/file_check.h"
#include "platform/glyph_button.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "platform/ansi_text.h"
#include "teams/players_file.h"
#include "teams/players_form.h"
#include "teams/team_names.h"
#include "teams/team_selection.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace {

// This is the same question FormCloseQuery asks before closing.
const char* const SaveQuestion = "You have recorded new Beeptest Scores, do you wish to Save ?";

// QComboBox tells of no drop-down: watch its pop-up being shown.
class TeamComboDropDownWatch : public QObject {
public:
    // The watcher is parented to the combo so it goes when the combo does. The filter sits on the
    // pop-up view's parent widget, which is shown each time the list drops down.
    TeamComboDropDownWatch(TForm1* form, QComboBox* combo) : QObject(combo), form_(form)
    {
        setObjectName("TeamComboDropDownWatch");
        combo->view()->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On each Show event, the index current before the user picks is remembered through
        // TeamComboDropDown. The base filter's result is returned, so the event is still
        // delivered.
        if (event->type() == QEvent::Show)
            Guarded(form_, [this] { form_->TeamComboDropDown(); });
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1* form_;
};

}  // namespace

int SelectedTeamFile(const TForm1& form)
{
    const int index = form.TeamCombo->currentIndex();
    // The entry "Add New Team" sits at index TeamFiles.size(), so it gives -1, as does no
    // selection.
    return index >= 0 && std::size_t(index) < form.TeamFiles.size() ? index : -1;
}

QString TeamFilePath(const TForm1& form, int index)
{
    // The caller must pass a valid index. RequireOwnPlayersFile is run on the path before the path
    // is returned.
    const QString path = form.ProgramFolder + QString::fromStdString(form.TeamFiles[std::size_t(index)]);
    RequireOwnPlayersFile(path);
    return path;
}

bool SelectTeam(TForm1& form, const QString& fileName, const QString& teamName)
{
    const std::string file = fileName.toStdString();
    // Matching is by exact file name first, then by the shown team name ignoring case. Only the
    // team entries are searched, never "Add New Team". A miss returns false and leaves the
    // selection as it was.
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
    // The object name lets a second initialisation find the existing watcher instead of installing
    // another filter.
    if (!TeamCombo->findChild<QObject*>("TeamComboDropDownWatch", Qt::FindDirectChildrenOnly))
        new TeamComboDropDownWatch(this, TeamCombo);

    TeamCombo->clear();
    TeamFiles.clear();
    QStringList names;
    for (const QString& fileName : textfile::ListEntries(ProgramFolder, ".txt")) {
        LogLine(Log, ansi::ToAnsi(fileName));
        if (!IsPlayersFileName(fileName))
            continue;
        // A linked file is logged with a warning but still listed.
        if (filecheck::IsLink(ProgramFolder + fileName))
            LogLine(Log, PlayersFileLinkWarning);
        const QString team = TeamNameOfFile(fileName);
        // The name and its file go in at the same position, so combo index i always names
        // TeamFiles[i].
        const int position = SortedTeamPosition(names, team);
        names.insert(position, team);
        TeamFiles.insert(TeamFiles.begin() + position, fileName.toStdString());
    }
    TeamCombo->addItems(names);
    // With no team nothing is selected; "Add New Team" stays last.
    TeamCombo->setCurrentIndex(names.isEmpty() ? -1 : 0);
    TeamCombo->addItem(AddNewTeamEntry);
    // Adding an item to an empty QComboBox makes it current, so the selection is cleared again.
    if (names.isEmpty())
        TeamCombo->setCurrentIndex(-1);
}

// The remembered index lets TeamComboChange save into, or go back to, the team shown before the
// pick.
void TForm1::TeamComboDropDown() { PreviousTeamIndex = TeamCombo->currentIndex(); }

void TForm1::TeamComboChange()
{
    if (Roster.ScoresUnsaved) {
        const msgbox::Answer answer =
            msgbox::Confirm(this, SaveQuestion, msgbox::Yes | msgbox::No | msgbox::Cancel);
        if (answer == msgbox::Answer::Yes) {
            // Save into the team whose results were recorded.
            const int chosen = TeamCombo->currentIndex();
            // Moving back makes SelectedTeamFile name the old team's file while
            // UpdatePlayersScores writes. The new choice is then restored.
            TeamCombo->setCurrentIndex(PreviousTeamIndex);
            UpdatePlayersScores();
            TeamCombo->setCurrentIndex(chosen);
        } else if (answer == msgbox::Answer::No) {
            // The recorded results are dropped when Read_PlayersFile reloads the roster below.
            Roster.ScoresUnsaved = false;
        } else {
            // Cancel restores the previous team and keeps its roster and results untouched.
            TeamCombo->setCurrentIndex(PreviousTeamIndex);
            return;
        }
    }
    // The players form is shown modally with NewTeamMode set. The track is then repainted and the
    // roster read for whatever entry is current.
    if (TeamCombo->currentIndex() == TeamCombo->count() - 1) {  // "Add New Team"
        NewTeamMode = true;
        if (PlayersForm)
            PlayersForm->exec();
        RepaintRequested = true;
        PaintBox1->update();
    }
    Read_PlayersFile();
}

void TForm1::DeleteTeamButtonClick()
{
    // The count includes "Add New Team", so 2 or fewer means one team or none.
    if (TeamCombo->count() <= 2) {
        msgbox::Error(this, "Cannot delete the last team");
        return;
    }
    if (msgbox::Confirm(this, "Are you sure you want to delete this team?", msgbox::Ok | msgbox::Cancel) !=
        msgbox::Answer::Ok)
        return;
    const int team = SelectedTeamFile(*this);
    // With "Add New Team" selected, nothing is deleted.
    if (team < 0)
        return;
    // A linked team's entry goes with its link; the file it points to stays.
    textfile::Delete(ProgramFolder + QString::fromStdString(TeamFiles[std::size_t(team)]));
    // The list is rebuilt, so the selection falls to the first team, whose roster is then read.
    InitialiseTeamCombo();
    Read_PlayersFile();
}

void TForm1::Read_PlayersFile()
{
    LogSection(Log);
    LogLine(Log, "Reading Application Players.txt File");
    // With no team in the list the roster is empty.
    const int team = SelectedTeamFile(*this);
    // With no team the lines are empty, so LoadRoster leaves every slot blank and every button
    // hides for want of a caption.
    const std::vector<std::string> lines = team >= 0 ? textfile::ReadLines(TeamFilePath(*this, team))
                                                     : std::vector<std::string>();
    LoadRoster(Roster, Settings.TeamName, Fields, Log, lines);
    ReleaseLongLine(Fields);
    for (int k = 0; k < RosterSize; ++k) {
        const RosterSlot& slot = Roster.Slots[std::size_t(k)];
        PlayerButtons[std::size_t(k)]->setText(ansi::FromAnsi(slot.Caption));
        PlayerButtons[std::size_t(k)]->SetHint(ansi::FromAnsi(slot.Name));
        PlayerButtons[std::size_t(k)]->SetShowHint(false);
    }
    // Layout runs after the captions are set, because a button's visibility depends on its text.
    LayoutPlayerButtons();
    PreviousTeamIndex = TeamCombo->currentIndex();
}

void TForm1::UpdatePlayersScores()
{
    LogLine(Log, "IN TForm1.UpdatePlayersScores " + IntToText(Roster.NextSlot));
    const int team = SelectedTeamFile(*this);
    // With no team selected, nothing is written and ScoresUnsaved stays set.
    if (team < 0)
        return;
    const QString path = TeamFilePath(*this, team);
    // The file is read again at save time, so lines changed since the roster was loaded are kept,
    // and results are matched against them. Each result is stamped with today's short date.
    const ResultsAppended saved = AppendRecordedResults(
        textfile::ReadLines(path), Roster, environment::FormatShortDate(QDate::currentDate()));
    textfile::SafeReplace(path, textfile::JoinLines(saved.Lines));
    Roster.ScoresUnsaved = false;
    if (!saved.Unmatched.empty()) {
        QString names;
        // Unmatched holds 1-based slot numbers, hence k - 1; "\r" puts each name on its own line
        // of the message.
        for (const int k : saved.Unmatched)
            names += "\r" + ansi::FromAnsi(Roster.Slots[std::size_t(k - 1)].Name);
        msgbox::Error(this, "The results of these players were not saved: their lines are no longer in the "
                            "team's file." + names);
    }
}
