// Placeholder until the run room lands.
#include "shell/main_window.h"
void TForm1::StartGymTestClick() {}
void TForm1::BeepTimerTimer() {}
void TForm1::MinuteTimerTimer() {}
void TForm1::PlayCue(SoundPlayer*, const std::string&) {}
void TForm1::ScriptFileProcessing() {}
void TForm1::RestTimerTimer() {}
void TForm1::SoundTimerTimer() {}
void TForm1::PausePlayClick() {}
