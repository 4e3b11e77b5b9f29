// Placeholder until the teams room lands.
#include "teams/players_form.h"
TPlayersForm::TPlayersForm(TForm1*) { setWindowTitle("Players Form"); }
