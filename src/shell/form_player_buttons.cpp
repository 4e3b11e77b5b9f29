// The 40 player buttons under the track: their layout, the recording of a
// player's result, exclusion, and the saving of results.

#include "shell/main_window.h"

#include "definitions/line_fields.h"
#include "definitions/vo2max.h"
#include "platform/number_text.h"
#include "platform/screen_size.h"
#include "platform/utf8_text.h"
#include "teams/results_saving.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QCursor>
#include <QMenu>
#include <algorithm>

namespace {

const QColor ExcludedFontColor(0x80, 0x80, 0x80);

// Row tops of the five rows; the first two columns sit one pixel higher
// from their second row on (the second column's first row too).
int RowTop(int column, int row)
{
    static const int Tops[5] = {520, 552, 584, 616, 648};
    if (column == 1 && row == 0)
        return 519;
    return column <= 1 && row > 0 ? Tops[row] - 1 : Tops[row];
}

} // namespace

void TForm1::LayoutPlayerButtons()
{
    const int width = environment::ScreenSize().width();
    const int columns = width / 152; // the 152-pixel columns that fit
    const int origin = columns < 8 ? (width - columns * 152 + 20) / 2 : (width - 1216 + 20) / 2;
    for (int k = 1; k <= RosterSize; ++k) {
        TBitBtnWithColor* button = PlayerButtons[std::size_t(k - 1)];
        const int column = (k - 1) / 5;
        button->setGeometry(origin + column * 152, RowTop(column, (k - 1) % 5), 132, 25);
        button->setVisible(!button->text().isEmpty() && k <= columns * 5);
    }
}

void TForm1::ShowRosterOnButtons()
{
    for (std::size_t k = 0; k < RosterSize; ++k) {
        const RosterSlot& slot = Roster.Slots[k];
        TBitBtnWithColor* button = PlayerButtons[k];
        button->setText(utf8::Text(slot.Caption));
        button->SetHint(utf8::Text(slot.Name));
        // The number the coach types, where he sees it.
        button->SetBadge(slot.Name.empty() ? QString() : utf8::Text(TrimSpaces(slot.Number)));
        button->SetShowHint(false);
        button->SetCaptionToolTip(true);
        const bool shownTakingPart = button->FontColor() == WindowTextColor();
        if (shownTakingPart != slot.TakingPart)
            ShowTakingPart(button, slot.TakingPart);
    }
    LayoutPlayerButtons();
}

void TForm1::Player1BitBtnClick(TBitBtnWithColor* sender)
{
    BeepTestPlayerBitBtnClick(sender);
}

void TForm1::BeepTestPlayerBitBtnClick(TBitBtnWithColor* button)
{
    if (!Run.Running || button->FontColor() != WindowTextColor())
        return;
    const int k = SlotOfButton(button);
    if (k == 0)
        return;
    RecordDropOut(k, {Run.Stage, Run.LapInStage, Run.TotalLaps, Run.Vo2Max});
}

void TForm1::RecordDropOut(int k, const CoursePoint& at)
{
    const std::size_t stage = std::size_t(std::clamp(at.Stage, 0, StageCount - 1));
    Run.LevelEquivalent = FindStagefromRunSpeed(Settings.StageSpeed[stage]);
    const RosterSlot& slot = Roster.Slots[std::size_t(k - 1)];
    Undo.Recorded(k, slot.Name, ResultOf(slot));
    RecordResultOn(k,
                   ResultAt(at.Stage, at.LapInStage, at.TotalLaps, at.Vo2Max, Settings.LapDistance, Course.TestTag()));
}

void TForm1::Player1BitBtnMouseDown(TBitBtnWithColor* sender, Qt::MouseButton button)
{
    // The menu holds "Not taking part" / "Taking part" and, after a run,
    // the correction of the player's result.
    if (button == Qt::RightButton)
        PlayerMenu(sender)->popup(QCursor::pos());
}

void TForm1::DutyMouseDown(TBitBtnWithColor* button)
{
    const bool excluding = button->FontColor() == WindowTextColor();
    ShowTakingPart(button, !excluding);
    const auto found = std::find(PlayerButtons.begin(), PlayerButtons.end(), button);
    if (found == PlayerButtons.end())
        return;
    // The mark belongs to the player: it follows his name to whatever
    // button he gets at the next load.
    RosterSlot& slot = Roster.Slots[std::size_t(found - PlayerButtons.begin())];
    slot.TakingPart = !excluding;
    if (slot.Name.empty())
        return;
    if (excluding)
        Roster.Excluded.insert(slot.Name);
    else
        Roster.Excluded.erase(slot.Name);
    WriteJournal([&] { Journal.RecordExclusion(Roster.FileName, slot.Name, excluding); });
}

void TForm1::ShowTakingPart(TBitBtnWithColor* button, bool takingPart)
{
    if (!takingPart) {
        button->SetFontColor(ExcludedFontColor);
        button->ClearGlyph();
    } else {
        button->SetFontColor(WindowTextColor());
        button->LoadGlyph(DataFile("ButtonRunnerBlack.bmp"));
    }
}
