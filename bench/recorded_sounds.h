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
// The same programme with the breaks spoken: the fixed rest cues silent.
void RecordedSpokenBreaks(TForm1& form, NullSink& sink, const QString& folder);
void RecordedStall(TForm1& form, NullSink& sink, const QString& folder, double stallSeconds);
// The sink suspended mid-run (pactl suspend-sink): every sound after it is
// put on the counter by the recorder's blocks around it.
void RecordedSinkSuspension(TForm1& form, NullSink& sink, const QString& folder, double seconds);
// The sound server killed mid-run and started again: the notice on the main
// window, and the sound back at the next Start.
void RecordedServerRestart(TForm1& form, NullSink& sink, const QString& folder);
// Start clicked again and again: from each click to its first sound heard,
// and from each lap's texts on the screen to its beep heard, on the counter
// (the recording tied to it by its arrival, NullSink::TicksAtSample).
void RecordedLatency(TForm1& form, NullSink& sink, const QString& folder, int starts, Load load = Load::None);
// Laps a tenth of the standard for seconds beside load: every sound found
// and compared with its clip over its whole length.
void RecordedWholeSounds(TForm1& form, NullSink& sink, const QString& folder, double seconds, Load load,
                         bool printEach);

} // namespace recorded
