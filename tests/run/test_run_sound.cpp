// What the run hands to the sound: each beep handed ahead for its exact
// moment and taken by its handler, withdrawn by pause and stop; the level
// warning where the script asks for it; and a sound
// error that leaves Stop, pause and the player buttons working.

#include "run_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <cmath>

using runtest::HandAheadThenBeep;
using runtest::Window;

namespace {

std::int64_t LapTicks(const TForm1& f, int stage)
{
    return std::llround(double(f.Schedule.LapTime[std::size_t(stage)]) * double(runtest::Frequency));
}

QMessageBox* OpenBox(const QWidget* parent)
{
    for (QMessageBox* box : parent->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestRunSound : public QObject {
    Q_OBJECT
private slots:
    // Every beep is handed ahead with its sound and its exact moment (Start
    // plus the lap times since); its handler then only takes it.
    void beepsAreHandedAheadForTheirMoment()
    {
        Window w;
        TForm1& f = *w;
        f.Settings.StageBeep = true;
        f.Settings.StageLaps[1] = 2;
        w.Start();
        const std::int64_t start = f.Beeps.ReferenceTicks();
        for (int i = 0; i < 3; ++i)
            HandAheadThenBeep(w);

        // The start signal is placed on Start itself, like the beeps after it.
        const std::vector<std::pair<QString, std::int64_t>> expected = {
            {"beep.wav", start},
            {"beep.wav", start + LapTicks(f, 1)},
            {"beep3.wav", start + 2 * LapTicks(f, 1)}, // stage 1 ends
            {"beep.wav", start + 2 * LapTicks(f, 1) + LapTicks(f, 2)},
        };
        const auto handed = w.Sounds.Of(SoundEvent::HandedAhead, "MediaPlayer1");
        QCOMPARE(handed.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(QFileInfo(handed[i].Path).fileName(), expected[i].first);
            QCOMPARE(handed[i].Ticks, expected[i].second);
        }
        QCOMPARE(w.Beeped(), (QStringList{"beep.wav", "beep.wav", "beep3.wav", "beep.wav"}));
        QVERIFY(w.Sounds.Of(SoundEvent::Opened, "MediaPlayer1").empty()); // nothing played late
        QVERIFY(w.Sounds.Of(SoundEvent::Withdrawn, "MediaPlayer1").empty());
    }

    // A START step that comes with a beep makes it the stage beep, though no
    // stage's laps are done: handed ahead as such, and taken by the handler
    // as it was handed, once.
    void aStartStepsBeepIsHandedAheadAsTheStageBeep()
    {
        Window w;
        TForm1& f = *w;
        f.Settings.StageBeep = true;
        w.Program({{'S', 1}, {'R', 2}, {'S', 3}, {'R', 2}});
        w.Start();
        for (int i = 0; i < 3; ++i)
            HandAheadThenBeep(w);
        QCOMPARE(f.Run.Stage, 3);
        QCOMPARE(f.Run.LapInStage, 1.0f);
        const auto handed = w.Sounds.Of(SoundEvent::HandedAhead, "MediaPlayer1");
        QStringList names;
        for (const SoundEvent& event : handed)
            names << QFileInfo(event.Path).fileName();
        // At Start the START 1's stage beep replaces the start signal.
        QCOMPARE(names, (QStringList{"beep.wav", "beep3.wav", "beep.wav", "beep3.wav", "beep.wav"}));
        QCOMPARE(w.Beeped(), names);
        QVERIFY(w.Sounds.Of(SoundEvent::Opened, "MediaPlayer1").empty());
    }

    // Pause and Stop withdraw the beep handed ahead; after a resume the
    // beeps are handed from the new period.
    void pauseAndStopWithdrawWhatWasHandedAhead()
    {
        Window w;
        TForm1& f = *w;
        w.Start();
        w.Clock.AdvanceSeconds(8.0);
        f.Beeps.HandAheadDue();
        f.PausePlayClick();
        QCOMPARE(w.Sounds.Of(SoundEvent::Withdrawn, "MediaPlayer1").size(), std::size_t(1));
        f.Beeps.HandAheadDue(); // a late tick of the lead timer hands in nothing
        QCOMPARE(w.Sounds.Of(SoundEvent::HandedAhead, "MediaPlayer1").size(), std::size_t(2));

        w.Clock.AdvanceSeconds(20.0);
        f.PausePlayClick();
        const std::int64_t resumed = f.Beeps.ReferenceTicks();
        HandAheadThenBeep(w);
        const auto handed = w.Sounds.Of(SoundEvent::HandedAhead, "MediaPlayer1");
        QCOMPARE(handed.size(), std::size_t(4));
        QCOMPARE(handed[2].Ticks, resumed); // the signal to run
        QCOMPARE(handed[3].Ticks, resumed + LapTicks(f, 1));
        QCOMPARE(w.Beeped(), (QStringList{"beep.wav", "beep.wav", "beep.wav"}));

        f.Beeps.HandAheadDue();
        f.StartGymTestClick();
        QCOMPARE(w.Sounds.Of(SoundEvent::Withdrawn, "MediaPlayer1").size(), std::size_t(2));
    }

    // LEVELWARNING = ON: the warning sound is handed in with the beep that
    // begins a level's last lap, for 5 s before its end (at the lap's start
    // when the lap is shorter), before a rest as before a new level; a pause
    // withdraws it. Without the keyword there is none.
    void theLevelWarningSound_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void theLevelWarningSound()
    {
        QFETCH(bool, on);
        Window w;
        TForm1& f = *w;
        f.Settings.LevelWarning = on;
        f.Settings.StageLaps[1] = 3;
        w.Program({{'S', 1}, {'R', 3}, {'S', 2}, {'R', 1}, {'P', 10}});
        w.Start();
        const std::int64_t start = f.Beeps.ReferenceTicks();
        const std::int64_t lap1 = LapTicks(f, 1);
        const auto warnings = [&w] { return w.Sounds.Of(SoundEvent::HandedAhead, "WarningPlayer"); };
        HandAheadThenBeep(w); // begins stage 1's 2nd lap
        QVERIFY(warnings().empty());
        HandAheadThenBeep(w); // begins its last
        if (!on) {
            for (int i = 0; i < 2; ++i)
                HandAheadThenBeep(w);
            QVERIFY(warnings().empty());
            return;
        }
        QCOMPARE(warnings().size(), std::size_t(1));
        QCOMPARE(QFileInfo(warnings()[0].Path).fileName(), QString("Warning.wav"));
        QCOMPARE(warnings()[0].Ticks, start + 3 * lap1 - 5 * runtest::Frequency);
        // Stage 2's only lap is its last and ends in a rest: warned from the
        // beep that begins it.
        HandAheadThenBeep(w);
        QCOMPARE(f.Run.Stage, 2);
        QCOMPARE(warnings().size(), std::size_t(2));
        QCOMPARE(warnings()[1].Ticks, start + 3 * lap1 + LapTicks(f, 2) - 5 * runtest::Frequency);
        f.PausePlayClick();
        QCOMPARE(w.Sounds.Of(SoundEvent::Withdrawn, "WarningPlayer").size(), std::size_t(1));
    }

    // With the sound error on screen the coach can still pause, record a
    // player and stop: the box does not hold the program.
    void theSoundErrorDoesNotBlockTheRun()
    {
        Window w({{"SquadPlayers.txt", runtest::PlayersFile("Squad", {"Ann, 1, 60", "Bob, 2, 70"})}});
        TForm1& f = *w;
        w.Sounds.FailOpen = {"beep.wav"};
        w.Start();
        Window::Deliver();
        QMessageBox* box = OpenBox(&f);
        QVERIFY(box);
        QVERIFY(box->text().contains("beep.wav"));
        QVERIFY(!box->isModal());
        QVERIFY(!QApplication::activeModalWidget());

        w.Beeps(2);
        QTest::mouseClick(f.PausePlay, Qt::LeftButton);
        QVERIFY(f.Run.Paused);
        QTest::mouseClick(f.PausePlay, Qt::LeftButton);
        QVERIFY(!f.Run.Paused);
        QTest::mouseClick(f.PlayerButtons[0], Qt::LeftButton);
        QVERIFY(f.Roster.ScoresUnsaved);
        QVERIFY(f.PlayerButtons[0]->text() != QString("Ann"));
        QTest::mouseClick(f.StartGymTest, Qt::LeftButton);
        QVERIFY(!f.Run.Running);
        QCOMPARE(f.StartGymTest->text(), QString("Start"));
        QVERIFY(box->isVisible());
    }
};

QTEST_MAIN(TestRunSound)
#include "test_run_sound.moc"
