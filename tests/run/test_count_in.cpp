// The count-in before a run: its figures and their moments; Start with the
// count-in on beginning the run at its end (the beep clock, the start
// signal and the journal there, the figures said by the voice and shown on
// the gym display); Stop calling it off with nothing begun; the coach's
// choice remembered.

#include "run/run_fixture.h"

#include "gym/gym_display_window.h"
#include "platform/coach_settings.h"
#include "run/count_in.h"
#include "teams/recording_journal.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

using runtest::Frequency;
using runtest::Window;

namespace {

constexpr std::int64_t Second = Frequency;
constexpr std::int64_t Lead = Frequency * 3 / 10;

// (clip, moment) handed to the voice channel, in order.
std::vector<std::pair<QString, std::int64_t>> Said(const Window& w)
{
    std::vector<std::pair<QString, std::int64_t>> said;
    for (const SoundEvent& event : w.Sounds.Of(SoundEvent::HandedAhead, "VoicePlayer"))
        said.emplace_back(QFileInfo(event.Path).fileName(), event.Ticks);
    return said;
}

std::string GymState(TForm1& f)
{
    f.GymDisplay->Refresh();
    return f.GymDisplay->Frame().State;
}

} // namespace

class TestCountIn : public QObject {
    Q_OBJECT
private slots:
    void figuresAndMoments_data()
    {
        QTest::addColumn<qint64>("after"); // counter ticks after the click
        QTest::addColumn<int>("figure");
        QTest::newRow("at the click") << qint64(0) << 3;
        QTest::newRow("the first figure's second") << qint64(Lead + Second - 1) << 3;
        QTest::newRow("2") << qint64(Lead + Second) << 2;
        QTest::newRow("1") << qint64(Lead + 2 * Second) << 1;
        QTest::newRow("its last tick") << qint64(Lead + 3 * Second - 1) << 1;
        QTest::newRow("the end") << qint64(Lead + 3 * Second) << 0;
    }
    void figuresAndMoments()
    {
        QFETCH(qint64, after);
        QFETCH(int, figure);
        const std::int64_t click = 5 * Second;
        CountIn countIn;
        QCOMPARE(countIn.FigureAt(click), 0);
        countIn.Begin(click, Frequency);
        QCOMPARE(countIn.FigureAt(click + after), figure);
        QCOMPARE(countIn.FigureTicks(3), click + Lead);
        QCOMPARE(countIn.EndTicks(), click + Lead + 3 * Second);
        countIn.Cancel();
        QCOMPARE(countIn.FigureAt(click + after), 0);
    }

    // The run begins at the count-in's end, however late its timer comes:
    // the first beep is one lap after the end, the start signal and the
    // journal come then, and the figures were shown and said before.
    void theRunBeginsAtTheEnd()
    {
        Window w;
        TForm1& f = *w;
        f.CountIn1->setChecked(true);
        f.GymDisplay1Click();
        const std::int64_t click = w.Clock.Ticks();
        w.Start();
        QVERIFY(f.CountingIn());
        QVERIFY(!f.Run.Running);
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(w.Beeped().isEmpty());
        QCOMPARE(f.StartGymTest->text(), QString("Stop"));
        QVERIFY(!f.TeamCombo->isEnabled());
        QVERIFY(!QFileInfo::exists(f.ProgramFolder + JournalFileName));
        QCOMPARE(GymState(f), std::string("3"));
        QCOMPARE(f.GymDisplay->Frame().Countdown, std::string("3"));
        // The standard script speaks: each figure on its moment.
        QVERIFY(f.Settings.SpeakLevels);
        const std::vector<std::pair<QString, std::int64_t>> figures = {
            {"Voice Count 3.wav", click + Lead},
            {"Voice Count 2.wav", click + Lead + Second},
            {"Voice Count 1.wav", click + Lead + 2 * Second}};
        QCOMPARE(Said(w), figures);

        w.Clock.Advance(Lead + Second + Second / 2);
        QCOMPARE(GymState(f), std::string("2"));
        // The timer comes early: it waits on.
        w.Clock.Advance(Second);
        f.CountInTimerTimer();
        QVERIFY(f.CountingIn());
        QCOMPARE(GymState(f), std::string("1"));
        // ... and 40 ms late: the run is anchored at the end all the same.
        const std::int64_t end = click + Lead + 3 * Second;
        w.Clock.Advance(end + 40000 - w.Clock.Ticks());
        f.CountInTimerTimer();
        QVERIFY(!f.CountingIn());
        QVERIFY(f.Run.Running);
        QCOMPARE(f.Beeps.ReferenceTicks(), end);
        QCOMPARE(f.Beeps.NextTicks(), end + std::int64_t(f.Beeps.Interval()) * 1000);
        QCOMPARE(w.Beeped().size(), 1); // the start signal
        QVERIFY(QFileInfo::exists(f.ProgramFolder + JournalFileName));
        QCOMPARE(GymState(f), std::string());
        QCOMPARE(f.GymDisplay->Frame().Countdown, std::string());
    }

    // Stop in the count-in calls it off: no run, no beep, no journal, the
    // figures unsaid, the controls back; Start counts in afresh.
    void stopCallsItOff()
    {
        Window w;
        TForm1& f = *w;
        f.CountIn1->setChecked(true);
        w.Start();
        w.Clock.AdvanceSeconds(1.0);
        w.Start();
        QVERIFY(!f.CountingIn());
        QVERIFY(!f.Run.Running);
        QVERIFY(!f.CountInTimer->isActive());
        QCOMPARE(f.StartGymTest->text(), QString("Start"));
        QVERIFY(f.TeamCombo->isEnabled());
        QVERIFY(f.ScriptFileCombo->isEnabled());
        QVERIFY(!w.Sounds.Of(SoundEvent::Withdrawn, "VoicePlayer").empty());
        // A timer that fired all the same starts nothing.
        w.Clock.AdvanceSeconds(5.0);
        f.CountInTimerTimer();
        QVERIFY(!f.Run.Running);
        QVERIFY(w.Beeped().isEmpty());
        QVERIFY(!QFileInfo::exists(f.ProgramFolder + JournalFileName));

        w.Start();
        QVERIFY(f.CountingIn());
        QCOMPARE(f.StartCountIn.FigureAt(w.Clock.Ticks()), 3);
    }

    // Off, Start starts at once; a script without the voice shows the
    // figures without saying them; the choice is remembered.
    void offOrSilentAndRemembered()
    {
        Window w;
        TForm1& f = *w;
        QVERIFY(!f.CountIn1->isChecked()); // off until the coach turns it on
        w.Start();
        QVERIFY(f.Run.Running);
        f.StartGymTestClick();
        f.CountIn1->setChecked(true);
        QCOMPARE(ReadCoachSettings(f.ProgramFolder).CountIn, true);
        f.Settings.SpeakLevels = false;
        f.Settings.SpeakBreaks = false;
        w.Sounds.Clear();
        w.Start();
        QVERIFY(f.CountingIn());
        QVERIFY(Said(w).empty());
    }

    // The voice's volume: set on the voice channel alone, from the menu, and
    // remembered beside the count-in.
    void theVoicesVolume()
    {
        Window w;
        TForm1& f = *w;
        QCOMPARE(f.VoiceVolume, 100);
        QAction* step = f.VoiceVolume1->findChild<QAction*>("VoiceVolume60");
        QVERIFY(step);
        step->trigger();
        QCOMPARE(w.Sounds.Volumes[QString("VoicePlayer")], 0.6f);
        QVERIFY(!w.Sounds.Volumes.count("MediaPlayer1"));
        QVERIFY(step->isChecked());
        QCOMPARE(ReadCoachSettings(f.ProgramFolder).VoiceVolume, 60);
    }
};

QTEST_MAIN(TestCountIn)
#include "test_count_in.moc"
