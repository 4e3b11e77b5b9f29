// Placeholder until the definitions room lands.
#include "shell/main_window.h"
void TForm1::InitialiseScriptCombo() {}
void TForm1::ScriptFileComboChange() {}
