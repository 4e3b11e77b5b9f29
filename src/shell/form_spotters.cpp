// The spotters: assistants' phones on the gym's network record runners into
// the run (spotters/). The desk follows the run from the first Start, so a
// server turned on mid-run records at once; the server listens only while
// the coach has it on, and a tap records through the click's own path
// (RecordDropOut), journalled before the phone is told.

#include "shell/main_window.h"

#include "platform/clock.h"
#include "spotters/spotter_desk.h"
#include "spotters/spotters_server.h"
#include "spotters/spotters_window.h"
#include "widgets/error_guard.h"

namespace {

spotters::SpotterDesk& DeskOf(TForm1& form)
{
    if (!form.SpottersDesk) {
        spotters::DeskHands hands;
        hands.Roster = [&form]() -> const PlayerRoster& { return form.Roster; };
        hands.RecordDropOut = [&form](int k, const CoursePoint& at) {
            Guarded(&form, [&] { form.RecordDropOut(k, at); });
        };
        hands.ClearDropOut = [&form](int k) { Guarded(&form, [&] { form.ClearResultOn(k); }); };
        form.SpottersDesk = std::make_unique<spotters::SpotterDesk>(std::move(hands));
        form.SpottersDesk->Clock = {clock_source::Now(), clock_source::TicksPerSecond()};
    }
    return *form.SpottersDesk;
}

CoursePoint PointNow(const RunState& run)
{
    return {run.Stage, run.LapInStage, run.TotalLaps, run.Vo2Max};
}

} // namespace

void TForm1::Spotters1Click()
{
    if (!Spotters) {
        SpottersServer::Hooks hooks;
        hooks.NowTicks = [] { return clock_source::Now(); };
        hooks.Trace = [this](const std::string& text) { LogLine(Log, "Spotters: " + text); };
        hooks.State = [this] {
            spotters::SpotterDesk& desk = DeskOf(*this);
            // A run that ended without a beep (the programme's end after a
            // rest) is seen here, within the server's tenth of a second.
            if (!Run.Running && desk.Timeline.Running())
                desk.Timeline.Ended(clock_source::Now());
            spotters::RunView view;
            view.Running = Run.Running;
            view.Paused = Run.Paused;
            view.Resting = Run.Resting;
            view.Stage = Run.Stage;
            view.LapInStage = Run.LapInStage;
            if (Run.Running && !Run.Paused && !Run.Resting) {
                view.NextBeepTicks = Beeps.NextTicks();
                view.LapTicks = Beeps.NextTicks() - Beeps.ReferenceTicks();
            }
            return spotters::StateMessage(Roster, view, desk.Timeline.RunNumber(), desk.Clock);
        };
        Spotters = std::make_unique<SpottersServer>(DeskOf(*this), std::move(hooks));
    }
    if (!SpottersWin)
        SpottersWin = new SpottersWindow(*Spotters, this);
    SpottersWin->show();
    SpottersWin->raise();
    SpottersWin->activateWindow();
}

void TForm1::SpottersFollowRun(bool started)
{
    spotters::SpotterDesk& desk = DeskOf(*this);
    const std::int64_t now = clock_source::Now();
    if (started)
        desk.Timeline.Started(now, PointNow(Run), Roster.FileName);
    else if (Run.Running)
        desk.Timeline.Beeped(now, PointNow(Run));
    else
        desk.Timeline.Ended(now);
    if (Spotters)
        Spotters->PushState();
}

void TForm1::SpottersTeamLoaded()
{
    if (SpottersDesk)
        SpottersDesk->Timeline.TeamChanged();
}

void TForm1::SpottersShutdown()
{
    if (Spotters)
        Spotters->Stop();
}
