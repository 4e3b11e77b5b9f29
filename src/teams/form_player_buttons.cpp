// The 40 player buttons under the track: their layout, the recording of a
// player's result, exclusion, and the saving of results.

#include "shell/main_window.h"

#include "definitions/vo2max.h"
#include "platform/environment.h"
#include "platform/glyph_button.h"
#include "platform/message_box.h"
#include "platform/number_text.h"
#include "platform/ansi_text.h"

#include <algorithm>

namespace {

// A player button in this grey counts as excluded; any font colour other than the window text
// colour makes a result click on the button do nothing.
const QColor ExcludedFontColor(0x80, 0x80, 0x80);

// Row tops of the five rows; the first two columns sit one pixel higher
// from their second row on (the second column's first row too).
int RowTop(int column, int row)
{
    static const int Tops[5] = {520, 552, 584, 616, 648};
    // For example, column 1 row 0 gives 519, column 0 row 2 gives 583, and column 2 row 3 gives
    // the table's 616.
    if (column == 1 && row == 0)
        return 519;
    return column <= 1 && row > 0 ? Tops[row] - 1 : Tops[row];
}

}  // namespace

void TForm1::LayoutPlayerButtons()
{
    const int width = environment::ScreenSize().width();
    const int columns = width / 152;  // the 152-pixel columns that fit
    // When fewer than 8 columns fit, the columns shown are centred; otherwise all 8 columns of 5
    // buttons are centred (1216 = 8 × 152). For a width of 1024, 6 columns fit and the origin is
    // (1024 - 912 + 20) / 2 = 66.
    const int origin = columns < 8 ? (width - columns * 152 + 20) / 2 : (width - 1216 + 20) / 2;
    for (int k = 1; k <= RosterSize; ++k) {
        TBitBtnWithColor* button = PlayerButtons[std::size_t(k - 1)];
        // Buttons fill each column top to bottom, so button 7 sits in column 1, row 1.
        const int column = (k - 1) / 5;
        button->setGeometry(origin + column * 152, RowTop(column, (k - 1) % 5), 132, 25);
        // A button shows only when it has a caption and its column fits: with 6 columns, buttons
        // 31 to 40 stay hidden.
        button->setVisible(!button->text().isEmpty() && k <= columns * 5);
    }
}

void TForm1::Player1BitBtnClick(TBitBtnWithColor* sender) { BeepTestPlayerBitBtnClick(sender); }

void TForm1::BeepTestPlayerBitBtnClick(TBitBtnWithColor* button)
{
    // Clicks are ignored when no run is going or when the button is greyed out as excluded.
    if (!Run.Running || button->FontColor() != WindowTextColor())
        return;
    const auto found = std::find(PlayerButtons.begin(), PlayerButtons.end(), button);
    if (found == PlayerButtons.end())
        return;
    // The stage is clamped only to index the speed table safely; the score below uses the
    // unclamped Run.Stage.
    const std::size_t stage = std::size_t(std::clamp(Run.Stage, 0, StageCount - 1));
    Run.LevelEquivalent = FindStagefromRunSpeed(Settings.StageSpeed[stage]);
    RosterSlot& slot = Roster.Slots[std::size_t(found - PlayerButtons.begin())];
    slot.Score = IntToText(Run.Stage) + ":" + IntToText(numtext::RoundHalfEven(Run.LapInStage));
    slot.Caption = slot.Name + " " + slot.Score;
    button->setText(ansi::FromAnsi(slot.Caption));
    // Setting this flag makes closing the window or changing team ask whether to save first.
    Roster.ScoresUnsaved = true;
    // Whole metres, for example 76 laps of 20 m give "1520".
    slot.Distance = IntToText(numtext::RoundHalfEven(double(Run.TotalLaps) * double(Settings.LapDistance)));
    slot.Vo2 = Vo2MaxFixed(Run.Vo2Max);
    // The red glyph marks a button whose player has a recorded result.
    button->LoadGlyph(ProgramFolder + "ButtonRunnerRed.bmp");
}

void TForm1::Player1BitBtnMouseDown(TBitBtnWithColor* sender, Qt::MouseButton button)
{
    // Only the right button toggles exclusion; a left click records a result.
    if (button == Qt::RightButton)
        DutyMouseDown(sender);
}

void TForm1::DutyMouseDown(TBitBtnWithColor* button)
{
    const auto found = std::find(PlayerButtons.begin(), PlayerButtons.end(), button);
    // The slot is null for a button that is not among PlayerButtons; its colour and glyph still
    // toggle.
    RosterSlot* slot = found != PlayerButtons.end() ? &Roster.Slots[std::size_t(found - PlayerButtons.begin())] : nullptr;
    // This toggles the button: normal colour goes to grey with no glyph, and any other colour goes
    // back to normal with the black runner glyph.
    if (button->FontColor() == WindowTextColor()) {
        button->SetFontColor(ExcludedFontColor);
        button->ClearGlyph();
        if (slot)
            slot->TakingPart = false;
    } else {
        button->SetFontColor(WindowTextColor());
        button->LoadGlyph(ProgramFolder + "ButtonRunnerBlack.bmp");
        if (slot)
            slot->TakingPart = true;
    }
}

void TForm1::SaveClick() { UpdatePlayersScores(); }

bool TForm1::FormCloseQuery()
{
    LogSection(Log);
    LogLine(Log, "INTO FormCloseQuery");
    // With nothing recorded and unsaved, the window closes without asking.
    if (!Roster.ScoresUnsaved)
        return true;
    const msgbox::Answer answer = msgbox::Confirm(this, "You have recorded new Beeptest Scores, do you wish to Save ?",
                                                  msgbox::Yes | msgbox::No | msgbox::Cancel);
    // Yes saves, then closes. No closes and drops the results. Cancel, or any other answer, keeps
    // the window open.
    if (answer == msgbox::Answer::Yes) {
        UpdatePlayersScores();
        return true;
    }
    return answer == msgbox::Answer::No;
}
