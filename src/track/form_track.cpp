// Placeholder until the track room lands.
#include "shell/main_window.h"
#include "track/paint_box.h"
void TForm1::PaintBox1Paint() {}
// Passes TrackPicture to PaintBox1's CopyFrom; no drawing happens here.
void TForm1::CopyTrackToScreen() { PaintBox1->CopyFrom(TrackPicture); }
void TForm1::GfxTimerTimer() {}
void TForm1::DrawRunner1() {}
void TForm1::DrawRunner2() {}
void TForm1::DrawRunner3() {}
void TForm1::DrawRunner4() {}
void TForm1::RuboutRunner1() {}
void TForm1::RuboutRunner2() {}
void TForm1::RuboutRunner3() {}
void TForm1::RuboutRunner4() {}
