// A run driven through its handlers: Start, the beeps, the stage advance and
// the end after stage 20, the programme's START, RUN and REST steps with the
// voice cues and rest clips, pause and resume, Stop, the texts on the track
// picture, and what happens when a sound, a script or the window gets in
// the way.

#include "run_fixture.h"

#include "definitions/script_catalogue.h"
#include "definitions/vo2max.h"
#include "platform/number_text.h"
#include "track/drawing.h"
#include "widgets/clip_player.h"
#include "widgets/paint_box.h"

#include <QApplication>
#include <QTest>

using runtest::Window;

namespace {

const QString TeamFile = "SquadPlayers.txt";

QByteArray Squad()
{
    return runtest::PlayersFile("Squad", {"Ann, 1, 60", "Bob, 2, 70", "Cid, 3, 80"});
}

bool GlyphIs(const TBitBtnWithColor* button, const QString& path)
{
    const QImage expected(path);
    return !expected.isNull() && button->HasGlyph() &&
           button->Glyph().toImage().convertToFormat(QImage::Format_ARGB32) ==
               expected.convertToFormat(QImage::Format_ARGB32);
}

// The glyphs of the players taking part (the three of the squad).
bool TakingPartGlyphs(const Window& w, const QString& file)
{
    for (int k = 0; k < 3; ++k) {
        if (!GlyphIs(w->PlayerButtons[std::size_t(k)], w.Folder.File(file)))
            return false;
    }
    return true;
}

struct Text {
    std::string Content;
    int X, Y, Size;
    const char* Face;
    QColor Colour;
};

// What the texts should look like: drawn by hand on a white picture of the
// track picture's size.
QImage Expected(const QImage& like, const std::vector<Text>& texts)
{
    QImage image(like.size(), like.format());
    image.fill(Qt::white);
    CanvasState state;
    CanvasPainter p(image, state);
    for (const Text& t : texts)
        DrawTextAt(p, t.Content, t.X, t.Y, 0, t.Face, t.Size, 0, t.Colour, Qt::white);
    return image;
}

// The parts of the picture that only the texts use (the track's end lines
// and the runner stay out of them) look alike: the same pixels are dark or
// light, but for a few at the edges of large letters (under 1 %), whose
// smoothing Qt does not repeat exactly from one drawing to the next. A text
// one pixel out of place differs in a large share of its pixels.
bool SameTexts(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    int differ = 0;
    int dark = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < (y < 245 ? a.width() : 95); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const bool pDark = qGray(p) < 128;
            const bool qDark = qGray(q) < 128;
            dark += qDark;
            differ += pDark != qDark || (pDark && (qRed(p) > 128) != (qRed(q) > 128));
        }
    }
    const bool alike = differ * 100 <= dark;
    if (!alike)
        qWarning() << "the texts differ in" << differ << "of" << dark << "pixels";
    return alike;
}

int CountRed(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

} // namespace

class TestRunWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { testsupport::QuietPlatform(); }

    // Start on a 1280-pixel screen: the start texts at their places, the
    // timers, the controls and the start beep.
    void startShowsTheStartTexts()
    {
        Window w({{TeamFile, Squad()}});
        TForm1& f = *w;
        w.Start();

        QVERIFY(f.Run.Running);
        QCOMPARE(f.Run.Stage, 1);
        const QImage expected =
            Expected(f.TrackPicture, {
                                         {"Stage 1  ", 295, 30, 200, "hgfdfa", Qt::black},
                                         {"VO2 Max", 10, 180, 30, "hgfdfa", Qt::black},
                                         {":0  ", 1000, 135, 70, "hgfdfa", Qt::black},
                                         {"VO2 Max table courtesy of Department of Physical Education and Sports "
                                          "Science Loughborough University, 1987",
                                          5, 0, 17, "hgfdfa", Qt::black},
                                         {"0  ", 10, 275, 50, "hgfdfa", Qt::black},
                                         {"0 m      ", 10, 360, 30, "hgfdfa", Qt::black},
                                     });
        QVERIFY(SameTexts(f.TrackPicture, expected));
        const QImage shown = f.PaintBox1->Shown();
        QCOMPARE(shown, f.TrackPicture.copy(QRect(QPoint(0, 0), shown.size())));

        QCOMPARE(f.Beeps.Interval(), 9000);
        QVERIFY(f.Beeps.Enabled());
        QCOMPARE(f.Beeps.NextTicks(), w.Clock.Ticks() + 9 * runtest::Frequency);
        QCOMPARE(f.GfxTimer->interval(), 180);
        QVERIFY(f.GfxTimer->isActive());
        QCOMPARE(f.StartGymTest->text(), QString("Stop"));
        QVERIFY(f.PausePlay->isEnabled());
        QCOMPARE(f.PausePlay->text(), QString("| |"));
        QVERIFY(!f.ScriptFileCombo->isEnabled());
        QVERIFY(!f.TeamCombo->isEnabled());
        QVERIFY(TakingPartGlyphs(w, "ButtonRunnerGreen.bmp"));
        QCOMPARE(w.Beeped(), QStringList{"beep.wav"});
        QVERIFY(w.Spoken().isEmpty());
    }

    // The beep timer's interval is the lap time in whole milliseconds (halves
    // to even); the frame loop begins 2 % of a lap after Start.
    void beepAndFrameIntervals_data()
    {
        QTest::addColumn<float>("lapTime");
        QTest::addColumn<int>("beep");
        QTest::addColumn<int>("gfx");
        QTest::newRow("9.0") << 9.0f << 9000 << 180;
        QTest::newRow("7.5789475") << 7.5789475f << 7579 << 152;
        QTest::newRow("6.857143") << 6.857143f << 6857 << 137;
        QTest::newRow("halves down to even") << 0.0625f << 62 << 1;
        QTest::newRow("halves up to even") << 0.1875f << 188 << 4;
    }
    void beepAndFrameIntervals()
    {
        QFETCH(float, lapTime);
        QFETCH(int, beep);
        QFETCH(int, gfx);
        Window w;
        w->Schedule.LapTime[1] = lapTime;
        w.Start();
        QCOMPARE(w->Beeps.Interval(), beep);
        QCOMPARE(w->GfxTimer->interval(), gfx);
    }

    // With 7 laps in stage 1 the 7th beep advances to stage 2: the stage
    // sound when STAGEBEEP is on, the plain beep when not.
    void stageAdvanceOnTheSeventhBeep_data()
    {
        QTest::addColumn<bool>("stageBeep");
        QTest::addColumn<QString>("sound");
        QTest::newRow("stage beep on") << true << "beep3.wav";
        QTest::newRow("stage beep off") << false << "beep.wav";
    }
    void stageAdvanceOnTheSeventhBeep()
    {
        QFETCH(bool, stageBeep);
        QFETCH(QString, sound);
        Window w;
        TForm1& f = *w;
        f.Settings.StageBeep = stageBeep;
        f.Settings.StageLaps[1] = 7;
        w.Start();
        w.Beeps(6);
        QCOMPARE(f.Run.Stage, 1);
        QCOMPARE(f.Run.LapInStage, 6.0f);
        QCOMPARE(w.Beeped().last(), QString("beep.wav"));

        w.Beeps(1);
        QCOMPARE(f.Run.Stage, 2);
        QCOMPARE(f.Run.LapInStage, 0.0f);
        QCOMPARE(f.Run.TotalLaps, 7.0f);
        QCOMPARE(w.Beeped().size(), 8);
        QCOMPARE(w.Beeped().last(), sound);
        QCOMPARE(f.Beeps.Interval(), 8000);
        // The next beep is one stage-2 lap after the ideal moment of this one.
        QCOMPARE(f.Beeps.NextTicks() - f.Beeps.ReferenceTicks(), 8 * runtest::Frequency);
        QCOMPARE(f.Run.LevelEquivalent, 2);
        QCOMPARE(f.Run.Vo2Max, Vo2MaxEstimate(2, 0.0f, 7.0f, 20.0f, false, false));
        QCOMPARE(f.Run.RunnerDirection, -1); // seven turns
        QVERIFY(SameTexts(f.TrackPicture, [&] {
            QImage e = Expected(
                f.TrackPicture,
                {
                    {"Stage 2 ", 295, 30, 200, "ffhhfh", Qt::black},
                    {"VO2 Max", 10, 180, 30, "hgfdfa", Qt::black},
                    {":0  ", 1000, 135, 70, "hgfdfa", Qt::black},
                    {"VO2 Max table courtesy of Department of Physical Education and Sports Science Loughborough "
                     "University, 1987",
                     5, 0, 17, "hgfdfa", Qt::black},
                    {"7  ", 10, 275, 50, "hgfdfa", Qt::black},
                    {"140 m      ", 10, 360, 30, "hgfdfa", Qt::black},
                    {Vo2MaxText(f.Run.Vo2Max), 10, 210, 20, "hgfdfa", Qt::black},
                });
            return e;
        }()));
    }

    // Stage 20 done: the run ends with the banner, still sounding that beep and
    // showing stage 21's first moment; the controls are left as a Stop leaves
    // them.
    void theRunEndsAfterStage20()
    {
        Window w({{TeamFile, Squad()}});
        TForm1& f = *w;
        for (int s = 0; s < StageCount; ++s)
            f.Settings.StageLaps[std::size_t(s)] = 1;
        w.Start();
        w.Beeps(19);
        QVERIFY(f.Run.Running);
        QCOMPARE(f.Run.Stage, 20);
        w.Beeps(1);

        QVERIFY(!f.Run.Running);
        QCOMPARE(f.Run.Stage, 21);
        QCOMPARE(f.Run.LapInStage, 0.0f);
        QCOMPARE(f.Run.TotalLaps, 20.0f);
        QCOMPARE(w.Beeped().size(), 21);
        QCOMPARE(f.StartGymTest->text(), QString("Start"));
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(!f.GfxTimer->isActive());
        QVERIFY(!f.RestTimer->isActive());
        QVERIFY(CountRed(f.TrackPicture, QRect(295, 30, 300, 120)) > 500);
        QVERIFY(CountRed(f.PaintBox1->Shown(), QRect(295, 30, 300, 120)) > 500);
        QVERIFY(EndLinesWhole(f));
        QVERIFY(SameTexts(f.TrackPicture.copy(0, 245, 95, 200),
                          Expected(f.TrackPicture,
                                   {
                                       {"20  ", 10, 275, 50, "hgfdfa", Qt::black},
                                       {"400 m      ", 10, 360, 30, "hgfdfa", Qt::black},
                                   })
                              .copy(0, 245, 95, 200)));

        QVERIFY(!f.PausePlay->isEnabled());
        QVERIFY(f.ScriptFileCombo->isEnabled());
        QVERIFY(f.TeamCombo->isEnabled());
        QVERIFY(TakingPartGlyphs(w, "ButtonRunnerBlack.bmp"));
    }

    // A run never goes past stage 21: a programme that starts stage 21 ends
    // when its laps are done, with stage 21 still shown.
    void aRunNeverPassesStage21()
    {
        Window w;
        TForm1& f = *w;
        w.Program({{'S', 21}, {'R', 250}});
        w.Start();
        QCOMPARE(f.Run.Stage, 21);
        w.Beeps(f.Settings.StageLaps[21]);
        QVERIFY(!f.Run.Running);
        QCOMPARE(f.Run.Stage, 21);
        QCOMPARE(f.Beeps.Interval(), numtext::RoundHalfEven(1000.0 * f.Schedule.LapTime[21]));
    }

    // The programme START 5, RUN 2, REST 10, START 5, RUN 2, REST 10, read
    // from a script: laps, the rest with its two cues, the restart, the end.
    void anIntermittentProgramme()
    {
        // STAGEBEEP = OFF: the standard script read at start-up turned it on.
        Window w({{"Interval Script.txt",
                   "START 5\r\nRUN 2\r\nREST 10\r\nSTART 5\r\nRUN 2\r\nREST 10\r\nSTAGEBEEP = OFF\r\n"}});
        TForm1& f = *w;
        w.Choose("Interval Script");
        w.Start();
        QCOMPARE(f.Run.Stage, 5);
        QVERIFY(f.Run.RunStepActive);
        QCOMPARE(f.Beeps.Interval(), 6857);
        QCOMPARE(w.Beeped(), QStringList{"beep.wav"});

        w.Beeps(1);
        QVERIFY(!f.Run.Resting);
        w.Beeps(1);
        QVERIFY(f.Run.Resting);
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(f.RestTimer->isActive());
        QCOMPARE(f.RestTimer->interval(), 10000);
        QVERIFY(f.SoundTimer->isActive());
        QCOMPARE(f.SoundTimer->interval(), 7500);
        QCOMPARE(w.Spoken(), QStringList{"EnterRestTavrin2.wav"});

        w.Clock.AdvanceSeconds(7.5);
        f.SoundTimerTimer();
        QCOMPARE(w.Spoken(), (QStringList{"EnterRestTavrin2.wav", "ExitRestTavrin.wav"}));
        QVERIFY(!f.SoundTimer->isActive());

        w.Clock.AdvanceSeconds(2.5);
        f.RestTimerTimer();
        QVERIFY(!f.Run.Resting);
        QVERIFY(f.Beeps.Enabled());
        QVERIFY(!f.RestTimer->isActive());
        QCOMPARE(f.Run.Stage, 5);
        QCOMPARE(f.Run.LapInStage, 0.0f);
        QCOMPARE(f.Run.LastBeepCount, w.Clock.Ticks());
        QCOMPARE(f.Beeps.NextTicks(), w.Clock.Ticks() + std::llround(f.Schedule.LapTime[5] * 1e6));
        QCOMPARE(w.Beeped().last(), QString("beep.wav"));

        w.Beeps(2);
        QVERIFY(f.Run.Resting);
        w.Clock.AdvanceSeconds(10);
        const int beepsBefore = int(w.Beeped().size());
        f.RestTimerTimer();
        QVERIFY(!f.Run.Running);
        QVERIFY(CountRed(f.TrackPicture, QRect(295, 30, 300, 120)) > 500);
        QCOMPARE(w.Beeped().size(), beepsBefore + 1); // the signal to run still sounds
        QCOMPARE(w.Beeped().last(), QString("beep.wav"));
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(!f.PausePlay->isEnabled());
        QCOMPARE(f.Run.TotalLaps, 4.0f);
    }

    // The rest clip stands where the runners do: left after an even number of
    // laps, right after an odd one; it goes when the rest ends.
    void theRestClipByLaps_data()
    {
        QTest::addColumn<int>("laps");
        QTest::addColumn<bool>("right");
        QTest::newRow("rest at the start") << 0 << false;
        QTest::newRow("after 3 laps") << 3 << true;
        QTest::newRow("after 4 laps") << 4 << false;
    }
    void theRestClipByLaps()
    {
        QFETCH(int, laps);
        QFETCH(bool, right);
        Window w;
        TForm1& f = *w;
        if (laps > 0)
            w.Program({{'R', laps}, {'P', 10}, {'R', 5}});
        else
            w.Program({{'P', 10}, {'R', 5}});
        w.Start();
        w.Beeps(laps);
        QVERIFY(f.Run.Resting);
        if (laps == 0) {
            // Start sounds its beep, then the rest begins at once.
            QCOMPARE(w.Sounds.Events.size(), std::size_t(4));
            QCOMPARE(w.Sounds.Events[1].Channel, QString("MediaPlayer1"));
            QCOMPARE(w.Sounds.Events[3].Channel, QString("MediaPlayer2"));
        }

        f.GfxTimerTimer();
        ClipPlayer* shown = right ? f.AnimateRight : f.AnimateLeft;
        ClipPlayer* other = right ? f.AnimateLeft : f.AnimateRight;
        QVERIFY(!shown->isHidden());
        QVERIFY(shown->Active());
        QVERIFY(other->isHidden());

        w.Clock.AdvanceSeconds(10);
        f.RestTimerTimer();
        f.FramePass();
        QVERIFY(f.AnimateLeft->isHidden());
        QVERIFY(f.AnimateRight->isHidden());
        QVERIFY(!shown->Active());
        f.StartGymTestClick();
    }

    // Pause 4 s into a 9 s lap, resume 20 s later: the start beep sounds and
    // the lap is run again in full; the pause adds no lap.
    void pauseAndResumeRunTheLapAgain()
    {
        Window w;
        TForm1& f = *w;
        w.Start();
        w.Beeps(2);
        w.Clock.AdvanceSeconds(4);
        f.PausePlayClick();
        QVERIFY(f.Run.Paused);
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(!f.GfxTimer->isActive());
        QCOMPARE(f.PausePlay->text(), QString(">"));
        QCOMPARE(f.PausePlay->Hint(), QString("Re-Start Beep Test"));

        w.Clock.AdvanceSeconds(20);
        f.PausePlayClick();
        QVERIFY(!f.Run.Paused);
        QCOMPARE(w.Beeped().size(), 4);
        QCOMPARE(w.Beeped().last(), QString("beep.wav"));
        QVERIFY(f.Beeps.Enabled());
        QVERIFY(f.GfxTimer->isActive());
        QCOMPARE(f.Run.LastBeepCount, w.Clock.Ticks());
        QCOMPARE(f.Beeps.NextTicks(), w.Clock.Ticks() + 9 * runtest::Frequency);
        QCOMPARE(f.Run.TotalLaps, 2.0f);
        QCOMPARE(f.PausePlay->text(), QString("| |"));
        QCOMPARE(f.PausePlay->Hint(), QString("Pause Beep Test"));
    }

    // Stop resets the counters without drawing; Start again begins afresh.
    // Stopped while paused, the next Start runs normally.
    void stopResetsAndStartBeginsAfresh()
    {
        Window w({{TeamFile, Squad()}});
        TForm1& f = *w;
        w.Start();
        w.Beeps(3);
        f.PausePlayClick();
        const QImage before = f.TrackPicture;
        f.StartGymTestClick();

        QVERIFY(!f.Run.Running);
        QCOMPARE(f.StartGymTest->text(), QString("Start"));
        QCOMPARE(f.Run.Stage, 1);
        QCOMPARE(f.Run.TotalLaps, 0.0f);
        QCOMPARE(f.Run.ProgrammePos, 0);
        QVERIFY(!f.PausePlay->isEnabled());
        QVERIFY(f.ScriptFileCombo->isEnabled());
        QVERIFY(f.TeamCombo->isEnabled());
        QVERIFY(TakingPartGlyphs(w, "ButtonRunnerBlack.bmp"));
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(!f.GfxTimer->isActive());
        QCOMPARE(f.TrackPicture, before);

        f.StartGymTestClick();
        QVERIFY(f.Run.Running);
        QVERIFY(!f.Run.Paused);
        QCOMPARE(f.PausePlay->text(), QString("| |"));
        QCOMPARE(f.PausePlay->Hint(), QString("Pause Beep Test"));
        QVERIFY(TakingPartGlyphs(w, "ButtonRunnerGreen.bmp"));
        w.Beeps(1);
        QCOMPARE(f.Run.TotalLaps, 1.0f);
    }

    // The run's lines in the diagnostic log.
    void logLines()
    {
        QByteArray log;
        {
            Window w;
            w->Settings.StageLaps[3] = 1;
            w.Program({{'R', 1}, {'S', 3}, {'R', 250}});
            w.Start();
            w.Clock.AdvanceSeconds(9);
            w->Run.GfxTickCount = 17;
            w->Run.RunnerX = 432;
            w->BeepTimerTimer();
            w.Beeps(1);
            w.Form.reset();
            log = w.Folder.Read("test.txt");
        }
        QVERIFY(log.contains("\r\nStage 1   Interval 9.000\r\n"));
        QVERIFY(log.contains("\r\n  9.00000000000000E+0000 17 432\r\n"));
        QVERIFY(log.contains("\r\nStage 3   Interval 7.579 SC\r\n"));
        QVERIFY(log.contains("\r\nStage 4   Interval 7.200\r\n"));
    }

    // ---- faults ------------------------------------------------------------

    // A sound that cannot be opened is reported once per run, after the
    // handler; the run goes on with the plain tone and does all its work.
    void aMissingSoundIsReportedOncePerRun()
    {
        Window w;
        TForm1& f = *w;
        w.Sounds.FailOpen = {"beep.wav"};
        w.Start();
        w.Beeps(3);
        QVERIFY(msgbox::History().empty()); // not while a handler is at work
        Window::Deliver();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Error"));
        QVERIFY(msgbox::History()[0].Text.contains("beep.wav"));
        QCOMPARE(w.Sounds.ToneCount(), 4);
        QCOMPARE(f.Run.TotalLaps, 3.0f);
        QCOMPARE(f.Run.RunLapsLeft, 247);
        QVERIFY(f.Run.Running);
        QVERIFY(SameTexts(f.TrackPicture.copy(0, 245, 95, 200),
                          Expected(f.TrackPicture,
                                   {
                                       {"3  ", 10, 275, 50, "hgfdfa", Qt::black},
                                       {"60 m      ", 10, 360, 30, "hgfdfa", Qt::black},
                                   })
                              .copy(0, 245, 95, 200)));

        f.StartGymTestClick();
        f.StartGymTestClick();
        w.Beeps(1);
        Window::Deliver();
        QCOMPARE(msgbox::History().size(), std::size_t(2));
    }

    // A sound that opens but cannot start playing gives the tone, no box.
    void aSoundThatCannotStartGivesTheTone()
    {
        Window w;
        w.Sounds.PlayStarts = false;
        w.Start();
        w.Beeps(2);
        Window::Deliver();
        QVERIFY(msgbox::History().empty());
        QCOMPARE(w.Sounds.ToneCount(), 3);
    }

    // A script the run cannot use is refused at Start: nothing starts, and the
    // box names the script and the stage.
    void unusableScriptsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("START 25") << QByteArray("START 25\r\nRUN 3\r\n") << QStringList{"Odd Script", "stage 25"};
        QTest::newRow("START 0") << QByteArray("RUN 2\r\nSTART 0\r\nRUN 3\r\n") << QStringList{"Odd Script", "stage 0"};
        QTest::newRow("speed 0 in stage 3")
            << QByteArray("STAGE3SPEED = 0\r\n") << QStringList{"Odd Script", "stage 3"};
        QTest::newRow("lap distance 0") << QByteArray("LAPDISTANCE = 0\r\n") << QStringList{"Odd Script", "stage 1"};
        QTest::newRow("negative lap distance")
            << QByteArray("LAPDISTANCE = -20\r\n") << QStringList{"Odd Script", "stage 1"};
    }
    void unusableScriptsAreRefused()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, named);
        Window w({{TeamFile, Squad()}, {"Odd Script.txt", script}});
        TForm1& f = *w;
        w.Choose("Odd Script");
        msgbox::ClearHistory();
        w.Start();

        QVERIFY(!f.Run.Running);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Error"));
        for (const QString& part : named)
            QVERIFY2(msgbox::History()[0].Text.contains(part), qPrintable(msgbox::History()[0].Text));
        QVERIFY(w.Sounds.Events.empty());
        QVERIFY(!f.BeepTimer->isActive());
        QVERIFY(!f.GfxTimer->isActive());
        QCOMPARE(f.StartGymTest->text(), QString("Start"));
        QVERIFY(f.ScriptFileCombo->isEnabled());
        QVERIFY(f.TeamCombo->isEnabled());
        QVERIFY(TakingPartGlyphs(w, "ButtonRunnerBlack.bmp"));
    }

    // A rest of 0 s ends at once, without cues; one of 2 s has no exit cue.
    void zeroAndShortRests()
    {
        Window w;
        TForm1& f = *w;
        w.Program({{'R', 1}, {'P', 0}, {'R', 1}, {'P', 2}, {'R', 1}});
        w.Start();
        w.Beeps(1);
        QVERIFY(!f.Run.Resting);
        QVERIFY(f.Run.RunStepActive);
        QCOMPARE(f.Run.ProgrammePos, 2);
        QVERIFY(f.Beeps.Enabled());
        QVERIFY(w.Spoken().isEmpty());

        w.Beeps(1);
        QVERIFY(f.Run.Resting);
        QCOMPARE(f.RestTimer->interval(), 2000);
        QVERIFY(!f.SoundTimer->isActive());
        QCOMPARE(w.Spoken(), QStringList{"EnterRestTavrin2.wav"});
    }

    // A Stop in a rest ends it and its pending exit cue.
    void stopInARestCancelsTheExitCue()
    {
        Window w;
        TForm1& f = *w;
        w.Program({{'R', 1}, {'P', 10}, {'R', 1}});
        w.Start();
        w.Beeps(1);
        QVERIFY(f.SoundTimer->isActive());
        f.StartGymTestClick();
        QVERIFY(!f.Run.Resting);
        QVERIFY(!f.SoundTimer->isActive());
        QVERIFY(!f.RestTimer->isActive());
    }

    // A pause in a rest freezes it: the resume goes on with the time that was
    // left and the exit cue still due, without the signal to run.
    void aPauseInARestFreezesIt()
    {
        Window w;
        TForm1& f = *w;
        w.Program({{'R', 1}, {'P', 10}, {'R', 3}});
        w.Start();
        w.Beeps(1);
        w.Clock.AdvanceSeconds(3);
        f.PausePlayClick();
        QVERIFY(!f.RestTimer->isActive());
        QVERIFY(!f.SoundTimer->isActive());

        w.Clock.AdvanceSeconds(60);
        const QStringList beeped = w.Beeped();
        f.PausePlayClick();
        QVERIFY(f.Run.Resting);
        QVERIFY(!f.Beeps.Enabled());
        QVERIFY(f.RestTimer->isActive());
        QCOMPARE(f.RestTimer->interval(), 7000);
        QVERIFY(f.SoundTimer->isActive());
        QCOMPARE(f.SoundTimer->interval(), 4500);
        QCOMPARE(w.Beeped(), beeped);

        // Paused again after the exit cue: only the rest's end is left.
        w.Clock.AdvanceSeconds(4.5);
        f.SoundTimerTimer();
        w.Clock.AdvanceSeconds(1);
        f.PausePlayClick();
        f.PausePlayClick();
        QCOMPARE(f.RestTimer->interval(), 1500);
        QVERIFY(!f.SoundTimer->isActive());
        QCOMPARE(w.Spoken(), (QStringList{"EnterRestTavrin2.wav", "ExitRestTavrin.wav"}));

        w.Clock.AdvanceSeconds(1.5);
        f.RestTimerTimer();
        QVERIFY(!f.Run.Resting);
        QVERIFY(f.Beeps.Enabled());
        QCOMPARE(w.Beeped().last(), QString("beep.wav"));
    }

    // The end of the programme leaves the controls as a Stop does and keeps
    // the counters and the banner.
    // The picture left after a run shows both end lines whole, even where
    // the last erase of the runner crossed one.
    static bool EndLinesWhole(const TForm1& f)
    {
        for (int x : {100, 100 + f.Run.TrackLength})
            for (int y = 252; y < 349; ++y)
                if (f.TrackPicture.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }

    void theEndOfTheProgrammeLeavesTheControlsIdle()
    {
        Window w({{TeamFile, Squad()}});
        TForm1& f = *w;
        w.Program({{'R', 2}});
        w.Start();
        w.Beeps(2);
        QVERIFY(!f.Run.Running);
        QCOMPARE(f.Run.TotalLaps, 2.0f);
        QCOMPARE(f.Run.ProgrammePos, 1);
        QVERIFY(CountRed(f.TrackPicture, QRect(295, 30, 300, 120)) > 500);
        QVERIFY(EndLinesWhole(f));
        QVERIFY(!f.PausePlay->isEnabled());
        QVERIFY(f.ScriptFileCombo->isEnabled());
        QVERIFY(f.TeamCombo->isEnabled());
        QVERIFY(TakingPartGlyphs(w, "ButtonRunnerBlack.bmp"));
        QVERIFY(!f.Beeps.Enabled());
    }

    // Closing the window in a rest or a pause ends the run and the program.
    void closingInARestOrAPauseExits_data()
    {
        QTest::addColumn<bool>("rest");
        QTest::newRow("rest") << true;
        QTest::newRow("pause") << false;
    }
    void closingInARestOrAPauseExits()
    {
        QFETCH(bool, rest);
        Window w({}, true);
        TForm1& f = *w;
        w.Program({{'P', 30}, {'R', 5}});
        if (!rest)
            w.Program({{'R', 100}});
        f.show();
        w.Start();
        if (!rest)
            QTimer::singleShot(300, &f, [&f] { f.PausePlayClick(); });
        QTimer::singleShot(600, &f, [&f] { f.close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { qApp->exit(1); });
        watchdog.start(10000);
        QApplication::setQuitOnLastWindowClosed(true);
        const int code = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(code, 0);
        QVERIFY(!f.Run.Running);
        QVERIFY(!f.Run.Paused);
        QVERIFY(!f.BeepTimer->isActive());
        QVERIFY(!f.RestTimer->isActive());
        QVERIFY(!f.SoundTimer->isActive());
        QVERIFY(!f.GfxTimer->isActive());
    }
};

QTEST_MAIN(TestRunWindow)
#include "test_run_window.moc"
