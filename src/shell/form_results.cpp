// Recorded results on their way to the team's file: the save question,
// "Save Results", the close query, and the recording journal that keeps
// every click on the disk until the results are saved or dropped.

#include "shell/main_window.h"

#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/ansi_text.h"
#include "teams/results_saving.h"
#include "shell/team_selection.h"
#include "shell/coach_messages.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QStatusBar>

namespace {

const char* const SaveQuestion = "You have recorded new Beeptest Scores, do you wish to Save ?";

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// A journal that cannot be written (or removed) must not cost the click its
// result, nor stop a save or the close: the failure is reported once per
// run, after the handler has done its work.
void TForm1::WriteJournal(const std::function<void()>& record)
{
    try {
        record();
    } catch (const IoError& error) {
        if (journalErrorReported_)
            return;
        journalErrorReported_ = true;
        const QString text = "The results could not be written to the recording journal; save them as soon as you "
                             "can.\r" + QString::fromLocal8Bit(error.what());
        QMetaObject::invokeMethod(this, [this, text] { msgbox::Error(this, text); }, Qt::QueuedConnection);
    }
}

void TForm1::JournalRunStarted()
{
    journalErrorReported_ = false;
    WriteJournal([this] { Journal.RecordStart(Roster.FileName, Roster.TeamName); });
}

bool TForm1::OfferToSaveResults()
{
    if (!Roster.ScoresUnsaved)
        return true;
    const msgbox::Answer answer = msgbox::Confirm(this, SaveQuestion, msgbox::Yes | msgbox::No | msgbox::Cancel);
    if (answer == msgbox::Answer::Yes) {
        UpdatePlayersScores();
        return !Roster.ScoresUnsaved;
    }
    if (answer != msgbox::Answer::No)
        return false;
    // A deliberate No: the results are dropped and the journal with them.
    Roster.ScoresUnsaved = false;
    WriteJournal([this] { Journal.Close(); });
    return true;
}

void TForm1::UpdatePlayersScores()
{
    LogLine(Log, "IN TForm1.UpdatePlayersScores " + IntToText(Roster.NextSlot));
    // The results go to the file the roster was read from, whatever the
    // team list shows now.
    if (Roster.FileName.empty())
        return;
    const std::string file = Roster.FileName;
    const QString path = TeamFilePath(*this, file);
    // Should the program die between replacing the file and closing the
    // journal, the next start finds the results already on their lines.
    WriteJournal([&] { Journal.RecordSaving(file); });
    const ResultsSaveOutcome saved =
        SaveRecordedResults(path, Roster, environment::FormatShortDate(QDate::currentDate()));
    if (Roster.ScoresUnsaved) {
        for (const int k : saved.Saved)
            WriteJournal([&] { Journal.RecordSaved(file, k, Roster.Slots[std::size_t(k - 1)].Name); });
    } else {
        WriteJournal([this] { Journal.Close(); });
    }
    // A word in the window, not a box to click away: how many, and where.
    if (!saved.Saved.empty() || saved.Unmatched.empty())
        statusBar()->showMessage(ResultsSavedText(int(saved.Saved.size()), path, QTime::currentTime()));
    if (saved.NewFile)
        msgbox::Warning(this, "The file of team " + ansi::FromAnsi(Roster.TeamName) +
                                  " was no longer in the program folder. It was written again with the team's "
                                  "players and the new results:\r" + Native(path));
    if (!saved.Unmatched.empty())
        msgbox::Error(this, "These results were not saved: their players' lines are no longer in the team's "
                            "file. They are kept until you save again or answer No." +
                                ansi::FromAnsi(NamedResults(Roster, saved.Unmatched)));
}

void TForm1::SaveClick() { UpdatePlayersScores(); }

bool TForm1::FormCloseQuery()
{
    LogSection(Log);
    LogLine(Log, "INTO FormCloseQuery");
    if (!OfferToSaveResults())
        return false;
    WriteJournal([this] { Journal.Close(); });  // only a run's Start and exclusions were left in it
    return true;
}

void TForm1::OfferJournalResults()
{
    Journal.SetPath(ProgramFolder + JournalFileName);
    const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(Journal.Path());
    bool keepAside = false;
    bool savedAny = false;
    QString problems;
    for (const UnsavedResults& group : unsaved) {
        const QString question = "Results recorded on " + ansi::FromAnsi(group.Date) + " for " +
                                 ansi::FromAnsi(group.TeamName) + " were not saved: " +
                                 QString::number(group.Results.size()) + " players. Save them now?";
        if (msgbox::Confirm(this, question, msgbox::Yes | msgbox::No) != msgbox::Answer::Yes) {
            keepAside = true;
            continue;
        }
        try {
            const JournalSaveOutcome outcome = SaveJournalResults(ProgramFolder, group, Fields, Log);
            savedAny = savedAny || outcome.Saved > 0;
            if (outcome.NewFile)
                problems += "\rThe file of team " + ansi::FromAnsi(group.TeamName) + " was missing and was written again.";
            for (const std::string& result : outcome.NotSaved) {
                keepAside = true;
                problems += "\rNot saved, the player has no line in the team's file: " + ansi::FromAnsi(result);
            }
        } catch (const IoError& error) {
            keepAside = true;
            problems += "\r" + QString::fromLocal8Bit(error.what());
        }
    }
    if (keepAside) {
        const QString aside = Journal.SetAside(QDateTime::currentDateTime());
        if (!problems.isEmpty())
            problems += "\rThe recorded results are kept in " + Native(aside);
    } else {
        WriteJournal([this] { Journal.Close(); });
    }
    if (!problems.isEmpty())
        msgbox::Warning(this, problems.mid(1));
    if (savedAny)
        Read_PlayersFile();
}
