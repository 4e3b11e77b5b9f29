// The gym display on the main window's run, offscreen: its texts through a
// run with a rest, a pause and the end; the big digits measured by probing
// the pixels of their boxes; the tiles after a click; the main window's
// banner; and opening, resizing and closing it leaving the beeps alone.

#include "run/run_fixture.h"

#include "gym/gym_display_window.h"
#include "platform/coach_settings.h"
#include "support/ink_height.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>

using runtest::Window;
using testsupport::InkHeight;

namespace {

bool AnyInk(const QImage& image, const QRect& box)
{
    return InkHeight(image, box) > 0;
}

GymDisplayWindow* OpenGym(TForm1& f, QSize size)
{
    f.GymDisplay1Click();
    GymDisplayWindow* gym = f.GymDisplay;
    gym->resize(size);
    gym->Refresh();
    return gym;
}

QImage Shot(GymDisplayWindow* gym)
{
    gym->Refresh();
    return gym->grab().toImage();
}

} // namespace

class TestGymDisplay : public QObject {
    Q_OBJECT
private slots:
    void throughARunWithARestAPauseAndTheEnd()
    {
        Window w({{"SquadPlayers.txt", runtest::PlayersFile("Squad", {"Ann, 1, 60", "Bob, 2, 70"})}});
        TForm1& f = *w;
        GymDisplayWindow* gym = OpenGym(f, QSize(1280, 720));
        QCOMPARE(gym->Frame().State, std::string("Get ready"));

        w.Program({{'S', 3}, {'R', 2}, {'P', 10}, {'S', 4}, {'R', 1}});
        w.Start();
        QImage shot = Shot(gym);
        QCOMPARE(gym->Frame().Level, std::string("3"));
        QCOMPARE(gym->Frame().Shuttle, std::string("0"));
        QCOMPARE(gym->Frame().State, std::string());
        // The digits stand a quarter of the window's height and more.
        const GymLayout& layout = gym->Layout();
        QVERIFY2(InkHeight(shot, layout.Level) >= 720 / 4, qPrintable(QString::number(InkHeight(shot, layout.Level))));
        QVERIFY2(InkHeight(shot, layout.Shuttle) >= 720 / 4,
                 qPrintable(QString::number(InkHeight(shot, layout.Shuttle))));
        QVERIFY(!AnyInk(shot, layout.State));
        QCOMPARE(gym->Frame().Players.size(), std::size_t(2));

        // Half a lap: the bar is half full.
        const double lap = double(f.Schedule.LapTime[3]);
        w.Clock.AdvanceSeconds(lap / 2);
        shot = Shot(gym);
        QVERIFY(std::abs(gym->Frame().LapLeft - 0.5) < 1e-6);
        const QRect bar = layout.Bar;
        QVERIFY(qRed(shot.pixel(bar.left() + bar.width() / 4, bar.center().y())) > 200); // filled
        QVERIFY(qRed(shot.pixel(bar.left() + bar.width() * 3 / 4, bar.center().y())) < 100);

        // A click: Ann's tile turns to her result at the next frame.
        w.Clock.AdvanceSeconds(lap / 2);
        f.BeepTimerTimer();
        f.Player1BitBtnClick(f.PlayerButtons[0]);
        shot = Shot(gym);
        QCOMPARE(gym->Frame().Players[0].Out, true);
        QCOMPARE(gym->Frame().Players[0].Result, std::string("3:1  20 m"));
        // The runners read the count the result got, and the shirt number the
        // coach types.
        QCOMPARE(gym->Frame().Shuttle, std::string("1"));
        QCOMPARE(TileCaption(gym->Frame().Players[0]), std::string("1 Ann"));
        const QRect annTile = gym->Layout().Tiles[0];
        QCOMPARE(shot.pixel(annTile.topLeft() + QPoint(2, 2)), QColor(90, 20, 20).rgb());
        QCOMPARE(shot.pixel(gym->Layout().Tiles[1].topLeft() + QPoint(2, 2)), QColor(0, 110, 40).rgb());

        QCOMPARE(gym->Frame().Speed, SpeedText(f.Settings.StageSpeed[3]));
        QCOMPARE(gym->Frame().StillRunning, std::string("1 of 2 still running"));

        // The programme rests after this lap: its last seconds say so.
        w.Clock.AdvanceSeconds(lap - 1.5);
        QCOMPARE((Shot(gym), gym->Frame().State), std::string("REST NEXT"));
        QCOMPARE(gym->Frame().NextBeep, std::string("beep in 2 s"));

        // The rest counts down; the main window shows it too.
        w.Clock.AdvanceSeconds(1.5);
        f.BeepTimerTimer();
        QVERIFY(f.Run.Resting);
        shot = Shot(gym);
        QCOMPARE(gym->Frame().State, std::string("REST 0:10"));
        QVERIFY(AnyInk(shot, layout.State));
        w.Clock.AdvanceSeconds(2.3);
        QCOMPARE((Shot(gym), gym->Frame().State), std::string("REST 0:08"));
        f.ShowRunBanner();
        QVERIFY(f.RunBannerLabel && f.RunBannerLabel->isVisibleTo(&f));
        QCOMPARE(f.RunBannerLabel->text(), QString("REST 0:08"));

        // A pause, on both windows.
        f.PausePlayClick();
        QCOMPARE((Shot(gym), gym->Frame().State), std::string("PAUSED"));
        f.ShowRunBanner();
        QCOMPARE(f.RunBannerLabel->text(), QString("PAUSED"));
        f.PausePlayClick();
        w.Clock.Advance(f.Rests.EndTicks() - w.Clock.Ticks());
        f.RestTimerTimer();
        f.ShowRunBanner();
        QVERIFY(!f.RunBannerLabel->isVisibleTo(&f));
        QCOMPARE((Shot(gym), gym->Frame().Level), std::string("4"));

        // The end of the programme.
        w.Clock.AdvanceSeconds(double(f.Schedule.LapTime[4]));
        f.BeepTimerTimer();
        QVERIFY(!f.Run.Running);
        shot = Shot(gym);
        QCOMPARE(gym->Frame().State, std::string("STOP!"));
        QCOMPARE(gym->Frame().Level, std::string("4"));
        QCOMPARE(gym->Frame().Distance, std::string("60 m"));
        QVERIFY(AnyInk(shot, layout.State));
    }

    // Opening, resizing and closing the display in a run leave the beeps as
    // they were: the same moments, nothing handed in or withdrawn.
    void openingResizingAndClosingChangeNoBeep()
    {
        Window w;
        TForm1& f = *w;
        w.Start();
        w.Clock.AdvanceSeconds(1.0);
        const std::int64_t next = f.Beeps.NextTicks();
        const std::size_t events = w.Sounds.Events.size();
        GymDisplayWindow* gym = OpenGym(f, QSize(800, 600));
        Shot(gym);
        gym->resize(1920, 1080);
        Shot(gym);
        gym->ToggleFullScreen();
        QVERIFY(gym->FullScreen());
        Shot(gym);
        gym->ToggleFullScreen();
        QVERIFY(!gym->FullScreen());
        QCOMPARE(gym->size(), QSize(1920, 1080));
        gym->close();
        QCOMPARE(f.Beeps.NextTicks(), next);
        QCOMPARE(w.Sounds.Events.size(), events);
        QVERIFY(f.Run.Running);
        // Shown again, it is the same window.
        f.GymDisplay1Click();
        QCOMPARE(f.GymDisplay, gym);
        QVERIFY(gym->isVisible());
        // It remembers the screen it stands on, for the next start.
        QVERIFY(gym->screen());
        QCOMPARE(f.GymScreenName, gym->screen()->name());
        QCOMPARE(ReadCoachSettings(f.ProgramFolder).GymScreen, gym->screen()->name());
    }
};

QTEST_MAIN(TestGymDisplay)
#include "test_gym_display.moc"
