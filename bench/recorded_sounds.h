#pragma once
// Recorded runs of beep_timing that check every sound's sample against its
// ideal moment: a programme with rests and the stage beep, and a stall of the
// whole program in the middle of a run.

#include "recorded_beeps.h"

#include <QString>

class TForm1;

namespace recorded {

// The shipped sounds in folder are the clips matched in the recording.
void RecordedProgramme(TForm1& form, NullSink& sink, const QString& folder);
void RecordedStall(TForm1& form, NullSink& sink, const QString& folder, double stallSeconds);

}  // namespace recorded
