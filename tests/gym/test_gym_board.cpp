// What the gym display shows, decided without a window: the texts through a
// run with a rest, a pause and the end, the bar, the tiles of the players, and
// the banner of the main window.

#include "gym/gym_board.h"
#include "gym/gym_screen.h"
#include "teams/player_roster.h"
#include "teams/recorded_results.h"

#include <QTest>

namespace {

GymInput Lapping(int stage, float lapInStage, float totalLaps, double secondsRun, double into)
{
    GymInput run;
    run.Running = true;
    run.Stage = stage;
    run.LapInStage = lapInStage;
    run.TotalLaps = totalLaps;
    run.SecondsRun = secondsRun;
    run.LapSeconds = 6.0;
    run.SecondsIntoLap = into;
    return run;
}

} // namespace

class TestGymBoard : public QObject {
    Q_OBJECT
private slots:
    void clockText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("rounded down") << 59.9 << "0:59";
        QTest::newRow("a minute and one") << 61.0 << "1:01";
        QTest::newRow("an hour") << 3600.0 << "60:00";
        QTest::newRow("negative") << -3.0 << "0:00";
    }
    void clockText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ClockText(seconds)), text);
    }

    // One run through its states, as the display reads it frame by frame.
    void throughARun()
    {
        GymBoard board;
        GymInput idle;
        idle.Stage = 1;
        GymFrame frame = board.Update(idle);
        QCOMPARE(frame.State, std::string("Get ready"));
        QCOMPARE(frame.Level, std::string("1"));
        QCOMPARE(frame.Shuttle, std::string("0"));
        QCOMPARE(frame.TimeRun, std::string("0:00"));
        QCOMPARE(frame.Distance, std::string("0 m"));

        // Level 5, 3 shuttles done and a quarter of the 4th's 6 s run.
        frame = board.Update(Lapping(5, 3.0f, 40.0f, 300.5, 1.5));
        QCOMPARE(frame.State, std::string());
        QCOMPARE(frame.Level, std::string("5"));
        QCOMPARE(frame.Shuttle, std::string("3"));
        QCOMPARE(frame.TimeRun, std::string("5:02"));
        QCOMPARE(frame.Distance, std::string("800 m"));
        QCOMPARE(frame.LapLeft, 0.75);

        // Paused: the lap will be run again, so the bar is full and the time
        // counts the completed laps only.
        GymInput paused = Lapping(5, 3.0f, 40.0f, 300.5, 4.0);
        paused.Paused = true;
        frame = board.Update(paused);
        QCOMPARE(frame.State, std::string("PAUSED"));
        QCOMPARE(frame.TimeRun, std::string("5:00"));
        QCOMPARE(frame.LapLeft, 1.0);

        // A rest counts down in whole seconds, rounded up.
        GymInput resting = Lapping(5, 4.0f, 41.0f, 306.5, 0.0);
        for (const auto& [left, text] : {std::pair{6.2, "REST 0:07"}, std::pair{7.0, "REST 0:07"},
                                         std::pair{0.4, "REST 0:01"}, std::pair{-0.1, "REST 0:00"}}) {
            resting.Resting = true;
            resting.RestSecondsLeft = left;
            QCOMPARE(board.Update(resting).State, std::string(text));
        }
        // Paused in a rest: the pause is what the runners must know.
        resting.Paused = true;
        QCOMPARE(board.Update(resting).State, std::string("PAUSED"));

        // A Stop resets the counters: the display keeps what the run ended on.
        const GymFrame last = board.Update(Lapping(6, 0.0f, 42.0f, 312.5, 3.0));
        GymInput stopped;
        stopped.Stage = 1;
        frame = board.Update(stopped);
        QCOMPARE(frame.State, std::string("STOP!"));
        QCOMPARE(frame.Level, last.Level);
        QCOMPARE(frame.Shuttle, last.Shuttle);
        QCOMPARE(frame.TimeRun, last.TimeRun);
        QCOMPARE(frame.Distance, std::string("840 m"));
        QCOMPARE(frame.LapLeft, 0.0);

        // The next run starts afresh.
        QCOMPARE(board.Update(Lapping(1, 0.0f, 0.0f, 0.0, 0.5)).State, std::string());
    }

    // A run that ends by itself keeps its counters: the last lap is counted
    // in the time and distance shown under "STOP!".
    void anEndByItselfCountsTheLastLap()
    {
        GymBoard board;
        board.Update(Lapping(20, 14.0f, 300.0f, 1800.0, 3.0));
        GymInput ended = Lapping(21, 0.0f, 301.0f, 1803.5, 0.0);
        ended.Running = false;
        const GymFrame frame = board.Update(ended);
        QCOMPARE(frame.State, std::string("STOP!"));
        QCOMPARE(frame.Level, std::string("20"));
        QCOMPARE(frame.Shuttle, std::string("15"));
        QCOMPARE(frame.Distance, std::string("6020 m"));
        QCOMPARE(frame.TimeRun, std::string("30:03"));
    }

    // After a run the next group loaded reads "Get ready", not the last
    // group's STOP! and level; the same group keeps them.
    void theNextGroupIsToldToGetReady()
    {
        GymBoard board;
        GymInput lapping = Lapping(7, 3.0f, 60.0f, 400.0, 3.0);
        lapping.Group = "TigersPlayers.txt";
        board.Update(lapping);
        GymInput ended;
        ended.Stage = 1;
        ended.Group = "TigersPlayers.txt";
        QCOMPARE(board.Update(ended).State, std::string("STOP!"));
        QCOMPARE(board.Update(ended).Level, std::string("7"));
        GymInput next = ended;
        next.Group = "LionsPlayers.txt";
        const GymFrame frame = board.Update(next);
        QCOMPARE(frame.State, std::string("Get ready"));
        QCOMPARE(frame.Level, std::string("1"));
        QCOMPARE(frame.Shuttle, std::string("0"));
        QCOMPARE(frame.Distance, std::string("0 m"));
        // Going back to the first group does not bring its end back.
        QCOMPARE(board.Update(ended).State, std::string("Get ready"));
    }

    // The tiles: the players taking part, in slot order, out once a result
    // is recorded.
    void tilesOfTheRoster()
    {
        PlayerRoster roster;
        roster.PlayersCount = 4;
        roster.Slots[0].Name = "ANN";
        roster.Slots[0].Number = " 7";
        roster.Slots[1].Name = "BOB";
        roster.Slots[1].TakingPart = false;
        roster.Slots[2].Name = "CID";
        roster.Slots[2].Score = "9:4";
        roster.Slots[2].Distance = "1520";
        roster.Slots[3].Name = "DOT";
        roster.Slots[5].Name = "beyond the players";
        const std::vector<GymTile> expected = {
            {"ANN", false, "", "7"}, {"CID", true, "9:4  1520 m", ""}, {"DOT", false, "", ""}};
        QCOMPARE(GymTiles(roster), expected);
        // The number the coach types stands first, where he looks for it.
        QCOMPARE(TileCaption(expected[0]), std::string("7 ANN"));
        QCOMPARE(TileCaption(expected[1]), std::string("CID"));
    }

    // Runners and coach see one count: the shuttle on the display is the
    // number a result recorded at that moment gets after its colon.
    void theDisplaysShuttleIsTheRecordedOne()
    {
        for (const float lapInStage : {0.0f, 1.0f, 4.0f, 9.0f, 15.0f}) {
            GymBoard board;
            const GymFrame frame = board.Update(Lapping(7, lapInStage, 60.0f, 400.0, 2.0));
            const RecordedResult result = ResultAt(7, lapInStage, 60.0f, 40.0f, 20.0f, "");
            QCOMPARE("7:" + frame.Shuttle, result.Score);
        }
    }

    // In the last seconds of a lap that ends a level the state line warns
    // of what comes; the row under the bar counts the seconds to the beep.
    void aLevelsLastSecondsAreWarned_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("into");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("nextBeep");
        QTest::newRow("within a level") << int(LapEnd::Lap) << 5.5 << ""
                                        << "beep in 1 s";
        QTest::newRow("a level's last lap, early") << int(LapEnd::Level) << 0.9 << ""
                                                   << "beep in 6 s";
        QTest::newRow("its last 5 s") << int(LapEnd::Level) << 1.0 << "LEVEL UP"
                                      << "beep in 5 s";
        QTest::newRow("a rest follows") << int(LapEnd::Rest) << 3.0 << "REST NEXT"
                                        << "beep in 3 s";
        QTest::newRow("the run ends") << int(LapEnd::End) << 5.9 << "LAST LAP"
                                      << "beep in 1 s";
    }
    void aLevelsLastSecondsAreWarned()
    {
        QFETCH(int, end);
        QFETCH(double, into);
        QFETCH(QString, state);
        QFETCH(QString, nextBeep);
        GymBoard board;
        GymInput run = Lapping(5, 7.0f, 40.0f, 300.0, into); // 6 s laps
        run.NextBeep = LapEnd(end);
        const GymFrame frame = board.Update(run);
        QCOMPARE(QString::fromStdString(frame.State), state);
        QCOMPARE(QString::fromStdString(frame.NextBeep), nextBeep);
        // A pause takes the warning's place and stops the count.
        run.Paused = true;
        const GymFrame paused = board.Update(run);
        QCOMPARE(paused.State, std::string("PAUSED"));
        QCOMPARE(paused.NextBeep, std::string());
    }

    // The row under the bar: the speed of the level and how many of the
    // group still run; none of it under "STOP!" or before a run.
    void speedAndRunnersLeft()
    {
        GymBoard board;
        GymInput run = Lapping(8, 2.0f, 50.0f, 320.0, 1.0);
        run.Speed = 12.5f;
        run.Players = {{"ANN", false, "", "1"}, {"BOB", true, "7:3", "2"}, {"CID", false, "", ""}};
        GymFrame frame = board.Update(run);
        QCOMPARE(frame.Speed, std::string("12.5 km/h"));
        QCOMPARE(frame.StillRunning, std::string("2 of 3 still running"));
        run.Players[0].Out = true;
        run.Players[2].Out = true;
        QCOMPARE(board.Update(run).StillRunning, std::string("0 of 3 still running"));
        run.Running = false;
        frame = board.Update(run);
        QCOMPARE(frame.State, std::string("STOP!"));
        QCOMPARE(frame.Speed + frame.NextBeep + frame.StillRunning, std::string());
        GymBoard fresh;
        frame = fresh.Update(run);
        QCOMPARE(frame.State, std::string("Get ready"));
        QCOMPARE(frame.Speed + frame.NextBeep + frame.StillRunning, std::string());
    }

    // A rest's figures are drawn large apart from its word; a pause in a
    // rest has none.
    void aRestsCountdown()
    {
        GymBoard board;
        GymInput resting = Lapping(5, 4.0f, 41.0f, 306.5, 0.0);
        resting.Resting = true;
        resting.RestSecondsLeft = 6.2;
        QCOMPARE(board.Update(resting).Countdown, std::string("0:07"));
        resting.Paused = true;
        QCOMPARE(board.Update(resting).Countdown, std::string());
    }

    // The screen the display opens on.
    void theDisplaysScreen_data()
    {
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("chosen");
        const QStringList two{"eDP-1", "HDMI-1"};
        QTest::newRow("the laptop alone") << QStringList{"eDP-1"} << "" << 0;
        QTest::newRow("a projector beside it") << two << "" << 1;
        QTest::newRow("the projector listed first") << QStringList{"HDMI-1", "eDP-1"} << "" << 0;
        QTest::newRow("the one it stood on last") << two << "eDP-1" << 0;
        QTest::newRow("that one gone") << two << "DP-3" << 1;
        QTest::newRow("no screen") << QStringList{} << "eDP-1" << -1;
    }
    void theDisplaysScreen()
    {
        QFETCH(QStringList, screens);
        QFETCH(QString, remembered);
        QFETCH(int, chosen);
        QCOMPARE(ChooseGymScreen(screens, "eDP-1", remembered), chosen);
    }

    void mainWindowBanner()
    {
        GymInput run = Lapping(3, 1.0f, 15.0f, 100.0, 1.0);
        QCOMPARE(RunBanner(run), std::string());
        run.Paused = true;
        QCOMPARE(RunBanner(run), std::string("PAUSED"));
        run.Paused = false;
        run.Resting = true;
        run.RestSecondsLeft = 9.5;
        QCOMPARE(RunBanner(run), std::string("REST 0:10"));
        run.Running = false;
        QCOMPARE(RunBanner(run), std::string());
    }
};

QTEST_GUILESS_MAIN(TestGymBoard)
#include "test_gym_board.moc"
