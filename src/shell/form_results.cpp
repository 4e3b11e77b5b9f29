// Recorded results on their way to the team's file: the save question,
// "Save Results", the close query, and the recording journal that keeps
// every click on the disk until the results are saved or dropped.

#include "shell/main_window.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/locale_facts.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "shell/coach_messages.h"
#include "shell/team_selection.h"
#include "teams/journal_offer.h"
#include "teams/recorded_results.h"
#include "teams/results_saving.h"
#include "widgets/message_box.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QStatusBar>

namespace {

const char* const SaveQuestion = "You have recorded new Beeptest Scores, do you wish to Save ?";

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// A journal that cannot be written (or removed) must not cost the click its
// result, nor stop a save or the close: the failure is reported once per
// run, after the handler has done its work.
void TForm1::WriteJournal(const std::function<void()>& record)
{
    try {
        // A record lost earlier (a full disk) is made good first, from the
        // buttons, once the journal takes appends again.
        if (journalBehind_) {
            const JournalCatchUp state = RosterInJournal(Roster, ResultDate(Roster));
            Journal.RecordCatchUp(state.Results, Roster.FileName, state.Cleared);
            journalBehind_ = false;
        }
        record();
    } catch (const IoError& error) {
        journalBehind_ = true;
        if (journalErrorReported_)
            return;
        journalErrorReported_ = true;
        const QString text = "The results could not be written to the recording journal; save them as soon as you "
                             "can.\r" +
                             QString::fromLocal8Bit(error.what());
        // During a run the box must not stop the next click: it waits beside the test.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (Run.Running)
                    msgbox::ShowNonModal(this, "Error", text, msgbox::Icon::Error);
                else
                    msgbox::Error(this, text);
            },
            Qt::QueuedConnection);
    }
}

void TForm1::JournalRunStarted()
{
    journalErrorReported_ = false;
    // The run's results carry the day it started, even past midnight, and a
    // result saved during the run is replaced by the player's next one.
    Roster.RunDate = environment::FormatShortDate(clock_source::Today());
    for (RosterSlot& slot : Roster.Slots)
        slot.SavedInRun.clear();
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
    // Before the file is replaced the journal names what the save writes, and
    // after it confirms it: should the program die in between, the next start
    // finds whether the file holds those results and never saves them again.
    SaveJournalling journalling;
    bool journalled = false;
    journalling.Saving = [&](const std::string& hash, const std::vector<JournalPlayer>& players) {
        WriteJournal([&] {
            Journal.RecordSaving(file, hash, players);
            journalled = true;
        });
    };
    journalling.Replaced = [&](const std::string& hash) { WriteJournal([&] { Journal.RecordReplaced(file, hash); }); };
    const ResultsSaveOutcome saved = SaveRecordedResults(path, Roster, ResultDate(Roster), journalling);
    // During a run the journal stays: it knows what this run saved, so a
    // player clicked again after the save replaces his result, even when his
    // new one is offered back after a crash. A journal that could not note
    // the save goes at once: it would offer saved results again.
    if (!Roster.ScoresUnsaved && (!Run.Running || !journalled))
        WriteJournal([this] { Journal.Close(); });
    // A word in the window, not a box to click away: how many, and where.
    if (!saved.Saved.empty() || saved.Unmatched.empty())
        statusBar()->showMessage(ResultsSavedText(int(saved.Saved.size()), path, clock_source::LocalNow().time()));
    if (saved.NewFile)
        msgbox::Warning(this, "The file of team " + utf8::Text(Roster.TeamName) +
                                  " was no longer in the program folder. It was written again with the team's "
                                  "players and the new results:\r" +
                                  Native(path));
    if (!saved.Unmatched.empty())
        msgbox::Error(this, "These results were not saved: their players' lines are no longer in the team's "
                            "file. They are kept until you save again or answer No." +
                                utf8::Text(NamedResults(Roster, saved.Unmatched)));
}

void TForm1::SaveClick()
{
    UpdatePlayersScores();
}

bool TForm1::FormCloseQuery()
{
    LogSection(Log);
    LogLine(Log, "INTO FormCloseQuery");
    if (!OfferToSaveResults())
        return false;
    WriteJournal([this] { Journal.Close(); }); // only a run's Start and exclusions were left in it
    return true;
}

void TForm1::OfferJournalResults()
{
    const std::vector<QString> journals = JournalsToOffer(ProgramFolder, Journal, clock_source::LocalNow());
    ConfirmReachedSaves(journals);
    bool savedAny = false;
    QString problems;
    for (const QString& path : journals) {
        RecordingJournal offered;
        offered.SetPath(path);
        offered.KeepOnClose(true); // removed only once settled
        bool kept = false;
        try {
            const JournalReading reading = ReadJournalToOffer(offered);
            for (const UnsavedResults& group : reading.Unsaved) {
                if (!OfferUnsavedGroup(offered, group, problems, savedAny))
                    kept = true;
            }
            kept = !RemoveSettledJournal(offered) || kept;
        } catch (const IoError& error) {
            kept = true;
            problems += "\r" + QString::fromLocal8Bit(error.what());
        }
        offered.Close();
        const QString unread = kept ? SetAsideUnreadableJournal(path) : QString();
        if (!unread.isEmpty())
            problems += "\rThat journal cannot be read and is not offered again; it is kept as " + Native(unread) + ".";
        else if (kept && !problems.isEmpty())
            problems += "\rThe recorded results are kept in " + Native(path) + " and offered again at the next start.";
    }
    if (!filecheck::Exists(Journal.Path()))
        Journal.KeepOnClose(false); // a journal that stayed in place was settled
    if (!problems.isEmpty())
        msgbox::Warning(this, problems.mid(1));
    if (savedAny)
        Read_PlayersFile();
}

bool TForm1::OfferUnsavedGroup(RecordingJournal& offered, const UnsavedResults& group, QString& problems,
                               bool& savedAny)
{
    const QString question = utf8::Text(UnsavedResultsText(group)) +
                             " Save them now?\r\rNo drops them for good; Cancel keeps them for the next start.";
    const msgbox::Answer answer = msgbox::Confirm(this, question, msgbox::Yes | msgbox::No | msgbox::Cancel);
    if (answer == msgbox::Answer::No) {
        if (msgbox::Confirm(this, "Drop these results for good? They will not be offered again.",
                            msgbox::Yes | msgbox::No | msgbox::DefaultNo) != msgbox::Answer::Yes)
            return false;
        DropUnsavedResults(offered, group);
        return true;
    }
    if (answer != msgbox::Answer::Yes)
        return false;
    // The save is journalled like any other; a journal that cannot take
    // the SAVING record stops it before the file is touched.
    SaveJournalling journalling;
    journalling.Saving = [&](const std::string& hash, const std::vector<JournalPlayer>& players) {
        offered.RecordSaving(group.TeamFile, hash, players);
    };
    journalling.Replaced = [&](const std::string& hash) { offered.RecordReplaced(group.TeamFile, hash); };
    try {
        const JournalSaveOutcome outcome = SaveJournalResults(ProgramFolder, group, Fields, Log, journalling);
        savedAny = savedAny || outcome.Saved > 0;
        if (outcome.NewFile)
            problems += "\rThe file of team " + utf8::Text(group.TeamName) + " was missing and was written again.";
        for (const std::string& result : outcome.NotSaved)
            problems += "\rNot saved, the player has no line in the team's file: " + utf8::Text(result);
        return outcome.NotSaved.empty();
    } catch (const IoError& error) {
        problems += "\rThe results of " + utf8::Text(group.TeamName) + " recorded on " + utf8::Text(group.Date) +
                    " could not be saved:\r" + QString::fromLocal8Bit(error.what());
        return false;
    }
}
