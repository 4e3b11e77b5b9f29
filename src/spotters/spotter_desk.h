#pragma once
// The computer's side of the spotters' conversation, without the network:
// what a tap records and what an undo takes back, the answer each phone
// gets, and the state every phone shows.
//
// Every tap counts once, at its moment: the phone names each tap, and the
// desk remembers the answer it gave to each name, so a resend after a lost
// connection gets the first answer and records nothing more. A tap records
// what a click on the player's button would have recorded at the tap's
// moment (RunTimeline), through the click's own path (DeskHands), which
// journals it before the phone is told.

#include "spotters/run_timeline.h"
#include "spotters/spotter_messages.h"
#include "teams/player_roster.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace spotters {

// What the desk asks of the main window.
struct DeskHands {
    std::function<const PlayerRoster&()> Roster;
    // Records slot (1-based) as dropped out at point: roster, button and
    // journal, as a click does.
    std::function<void(int slot, const CoursePoint& point)> RecordDropOut;
    // Takes slot's result of this run back (journalled).
    std::function<void(int slot)> ClearDropOut;
};

struct DeskAnswer {
    QByteArray Reply;     // to the phone that asked
    std::string Trace;    // a line for the trace (without the "Spotters: " prefix), or empty
    bool Changed = false; // a result was recorded or taken back
};

class SpotterDesk {
public:
    // A tap's moment may lie this far ahead of the computer's now (a phone's
    // offset is a few milliseconds off); it then counts as now. Further
    // ahead, the phone's clock is out of step and the tap is refused.
    static constexpr std::int64_t AheadToleranceMs = 2000;
    // An undo is taken this long after its tap was recorded; the phone
    // offers it for 5 seconds, the rest is for a slow network.
    static constexpr std::int64_t UndoWindowMs = 20000;
    // The taps whose answers are remembered; a resend older than that finds
    // its player recorded already, and records nothing either.
    static constexpr std::size_t RememberedTaps = 20000;

    explicit SpotterDesk(DeskHands hands) : hands_(std::move(hands)) {}

    RunTimeline Timeline;
    ComputerClock Clock;

    DeskAnswer Tap(const TapMessage& tap, const QString& phone, std::int64_t nowTicks);
    DeskAnswer Undo(const UndoMessage& undo, const QString& phone, std::int64_t nowTicks);
    // The taps recorded (and not undone) since the desk was made.
    int RecordedTaps() const { return recorded_; }

private:
    struct Entry {
        QByteArray Reply;
        bool Recorded = false;
        int Run = 0;
        int Slot = 0;
        std::string Player;
        std::string Score;
        std::int64_t RecordedTicks = 0;
        QByteArray UndoReply;
    };
    QString Refusal(const TapMessage& tap, std::int64_t nowTicks, std::optional<CoursePoint>& point) const;
    void Remember(const QString& id, Entry entry);

    DeskHands hands_;
    QHash<QString, Entry> ledger_;
    std::deque<QString> order_;
    int recorded_ = 0;
};

// How the run stands, for the phones.
struct RunView {
    bool Running = false;
    bool Paused = false;
    bool Resting = false;
    std::int32_t Stage = 1;
    float LapInStage = 0.0f;
    std::optional<std::int64_t> NextBeepTicks; // while the beeps go on
    std::int64_t LapTicks = 0;                 // from the last beep to the next
};

// The state every phone shows: the run (number, stage:lap, the next beep on
// the computer's clock) and each player with his result or exclusion.
QByteArray StateMessage(const PlayerRoster& roster, const RunView& run, int runNumber, const ComputerClock& clock);

} // namespace spotters
