// Results of a run on the player buttons, whichever way they come: a click,
// a shirt number, the players still running when the run ends, the Stop
// question, the coach's correction and Ctrl+Z. Each is journalled before the
// handler returns, so a crash restores what the buttons showed.

#include "shell/main_window.h"

#include "definitions/script_catalogue.h"
#include "definitions/test_tag.h"
#include "platform/screen_size.h"
#include "platform/utf8_text.h"
#include "teams/players_file.h"
#include "teams/results_saving.h"
#include "teams/shirt_number_field.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <algorithm>

namespace {

// The names of the Stop question that fit on the screen one to a line,
// with room left for the question's other three lines, the box's frame and
// its buttons.
std::size_t NamesOnScreen(const QWidget* window)
{
    const int height = environment::ScreenSize().height();
    const int line = std::max(1, QFontMetrics(window->font()).lineSpacing());
    return std::size_t(std::max(3, (height - 220) / line - 3));
}

} // namespace

// At Start: the run's course and the test tag of its script.
void TForm1::PlanRunCourse()
{
    const QString script = ScriptFileName(ProgramFolder, SelectedScriptEntry());
    Course.Plan({Settings, Programme, StartStage, ScriptIsIRTL1, ScriptIsIRTL2}, TestTagOfScript(script.toStdString()));
    Undo.Clear();
    ShirtNumberEdit->Reset();
}

void TForm1::RecordResultOn(int slotNumber, const RecordedResult& result)
{
    RecordResultsOn({slotNumber}, result);
}

// The same result for several players (the finishers of a run) is
// journalled in one append: no crash keeps some of them without the others.
void TForm1::RecordResultsOn(const std::vector<int>& slotNumbers, const RecordedResult& result)
{
    std::vector<JournalResult> journalled;
    for (const int slotNumber : slotNumbers) {
        RosterSlot& slot = Roster.Slots[std::size_t(slotNumber - 1)];
        TBitBtnWithColor* button = PlayerButtons[std::size_t(slotNumber - 1)];
        PutResult(slot, result);
        button->setText(utf8::Text(slot.Caption));
        Roster.ScoresUnsaved = true;
        journalled.push_back(JournalResultOf(Roster, slotNumber, ResultDate(Roster)));
        // After the run every button of a player taking part shows the idle runner.
        if (Run.Running && button->FontColor() == WindowTextColor())
            button->LoadGlyph(DataFile("ButtonRunnerRed.bmp"));
    }
    // On the disk before the handler returns, so no crash can take it.
    WriteJournal([&] { Journal.RecordResults(journalled); });
}

void TForm1::ClearResultOn(int slotNumber)
{
    RosterSlot& slot = Roster.Slots[std::size_t(slotNumber - 1)];
    TBitBtnWithColor* button = PlayerButtons[std::size_t(slotNumber - 1)];
    ClearResult(slot);
    button->setText(utf8::Text(slot.Caption));
    Roster.ScoresUnsaved = AnyUnsavedResult(Roster);
    WriteJournal([&] { Journal.RecordCleared(Roster.FileName, slotNumber, slot.Name); });
    if (button->FontColor() == WindowTextColor())
        button->LoadGlyph(DataFile(Run.Running ? "ButtonRunnerGreen.bmp" : "ButtonRunnerBlack.bmp"));
}

// The natural end: every player still running has run the whole course.
void TForm1::RecordRunnersLeft()
{
    if (!Course.Planned())
        return;
    Course.Ended(Course.Finish().TotalLaps, true);
    const CoursePoint end = Course.Finish();
    const RecordedResult result =
        ResultAt(end.Stage, end.LapInStage, end.TotalLaps, end.Vo2Max, Course.LapDistance(), Course.TestTag());
    RecordResultsOn(PlayersStillRunning(Roster), result);
}

// After a Stop: the players still running may take the result of the
// moment of the Stop; the coach decides, No by default.
void TForm1::RunnersLeftAtStop(const CoursePoint& atStop)
{
    if (!Course.Planned())
        return;
    Course.Ended(atStop.TotalLaps, false);
    const std::vector<int> left = PlayersStillRunning(Roster);
    if (left.empty())
        return;
    const RecordedResult result = ResultAt(atStop.Stage, atStop.LapInStage, atStop.TotalLaps, atStop.Vo2Max,
                                           Course.LapDistance(), Course.TestTag());
    const QString question = utf8::Text(StillRunningQuestion(Roster, left, result.Score, NamesOnScreen(this)));
    const msgbox::Answer answer = msgbox::Confirm(this, question, msgbox::Yes | msgbox::No | msgbox::DefaultNo);
    if (answer != msgbox::Answer::Yes)
        return;
    // Those still running now: a spotter's tap may have come in while the
    // question was open.
    RecordResultsOn(PlayersStillRunning(Roster), result);
}

// Ctrl+Z during a run: the last recording is taken back, and the player gets
// the result he had before it (none, or the one it replaced).
void TForm1::UndoLastRecording()
{
    if (!Run.Running)
        return;
    const std::optional<RecordingUndo::Step> last = Undo.TakeLast();
    if (!last) {
        ShirtNumberEdit->ShowMessage("Nothing to undo");
        return;
    }
    const RosterSlot& slot = Roster.Slots[std::size_t(last->Slot - 1)];
    // The team was loaded again meanwhile: that recording is gone already.
    if (slot.Name != last->Player)
        return;
    const QString was = utf8::Text(slot.Caption);
    if (last->Before)
        RecordResultOn(last->Slot, *last->Before);
    else
        ClearResultOn(last->Slot);
    Roster.ScoresUnsaved = AnyUnsavedResult(Roster);
    ShirtNumberEdit->ShowMessage("Undone: " + was, false);
}
