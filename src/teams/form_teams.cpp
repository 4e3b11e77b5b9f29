// Placeholder until the teams room lands.
#include "shell/main_window.h"
void TForm1::Read_PlayersFile() {}
void TForm1::UpdatePlayersScores() {}
void TForm1::InitialiseTeamCombo() {}
void TForm1::TeamComboDropDown() {}
void TForm1::TeamComboChange() {}
void TForm1::DeleteTeamButtonClick() {}
void TForm1::LayoutPlayerButtons() {}
void TForm1::Player1BitBtnClick(TBitBtnWithColor*) {}
void TForm1::BeepTestPlayerBitBtnClick(TBitBtnWithColor*) {}
void TForm1::Player1BitBtnMouseDown(TBitBtnWithColor*, Qt::MouseButton) {}
void TForm1::DutyMouseDown(TBitBtnWithColor*) {}
void TForm1::SaveClick() {}
bool TForm1::FormCloseQuery() { return true; }
