// The gym display: a second window that follows the run from the main
// window's own state (gym/gym_display_window.h). It is made on first use,
// lives as long as the main window, and reads the run at each of its frames.

#include "shell/main_window.h"

#include "gym/gym_display_window.h"
#include "gym/gym_screen.h"
#include "platform/clock.h"
#include "run/lap_step.h"
#include "widgets/error_guard.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// The run as the gym display reads it now: the counters of RunState, the
// beep clock's moments and the rest clock's end.
GymInput GymInputNow(const TForm1& form)
{
    const RunState& run = form.Run;
    GymInput input;
    input.Running = run.Running;
    input.Paused = run.Paused;
    input.Resting = run.Resting;
    input.Stage = run.Stage;
    input.LapInStage = run.LapInStage;
    input.TotalLaps = run.TotalLaps;
    input.LapDistance = form.Settings.LapDistance;
    input.SecondsRun = run.SecondsRun;
    const std::int64_t now = clock_source::Now();
    const double frequency = double(clock_source::TicksPerSecond());
    const std::int64_t lapTicks = form.Beeps.NextTicks() - form.Beeps.ReferenceTicks();
    input.LapSeconds = double(lapTicks) / frequency;
    input.SecondsIntoLap = double(now - form.Beeps.ReferenceTicks()) / frequency;
    if (run.Resting && form.Rests.Resting())
        input.RestSecondsLeft = double(form.Rests.EndTicks() - now) / frequency;
    input.Speed = form.Settings.StageSpeed[std::size_t(std::clamp(run.Stage, 0, StageCount - 1))];
    if (run.Running && !run.Resting) {
        input.NextBeep = EndOf(NextLapStep(run, form.Settings, form.Programme));
    }
    if (form.CountingIn()) {
        input.CountIn = form.StartCountIn.FigureAt(now);
        input.Stage = std::clamp<std::int32_t>(form.StartStage, 1, StageCount - 1);
    }
    input.Players = GymTiles(form.Roster);
    input.Group = form.Roster.FileName;
    return input;
}

// Where the banner stands in the window: in the row of the Start and pause
// buttons, right of the two lists, so it covers nothing of the track.
const QRect BannerPlace(620, 16, 420, 65);

// Deletes the gym display with the main window (it is a window of its own,
// not a child the main window would keep on top of it).
class GymDisplayOwner : public QObject {
public:
    GymDisplayOwner(QObject* parent, GymDisplayWindow* window) : QObject(parent), window_(window) {}
    ~GymDisplayOwner() override { delete window_; }

private:
    GymDisplayWindow* window_;
};

} // namespace

void TForm1::GymDisplay1Click()
{
    if (!GymDisplay) {
        GymDisplay = new GymDisplayWindow([this] { return GymInputNow(*this); });
        new GymDisplayOwner(this, GymDisplay);
        GymDisplay->resize(1024, 640);
        PlaceGymDisplay();
    }
    GymDisplay->show();
    // The screen it stands on is remembered whenever it moves to another.
    if (QWindow* window = GymDisplay->windowHandle(); window && !gymScreenWatched_) {
        gymScreenWatched_ = true;
        connect(window, &QWindow::screenChanged, this,
                [this](QScreen* screen) { Guarded(this, [this, screen] { RememberGymScreen(screen); }); });
        RememberGymScreen(window->screen());
    }
    GymDisplay->raise();
    GymDisplay->activateWindow();
}

// Opens the display on the screen it stood on last, or on one beside the main
// window's, in the middle of it.
void TForm1::PlaceGymDisplay()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QStringList names;
    for (const QScreen* screen : screens)
        names << screen->name();
    const QString mainScreen = screen() ? screen()->name() : QString();
    const int chosen = ChooseGymScreen(names, mainScreen, GymScreenName);
    if (chosen < 0)
        return;
    QScreen* target = screens[chosen];
    const QRect room = target->availableGeometry();
    QRect place(QPoint(0, 0), GymDisplay->size().boundedTo(room.size()));
    place.moveCenter(room.center());
    GymDisplay->setGeometry(place);
    if (QWindow* window = GymDisplay->windowHandle())
        window->setScreen(target);
    else {
        GymDisplay->winId(); // makes the native window, to put it on its screen
        if (QWindow* made = GymDisplay->windowHandle())
            made->setScreen(target);
    }
    GymDisplay->setGeometry(place);
}

void TForm1::RememberGymScreen(const QScreen* screen)
{
    if (!screen || screen->name() == GymScreenName)
        return;
    GymScreenName = screen->name();
    RememberChoices();
}

void TForm1::ShowRunBanner()
{
    const std::string text = RunBanner(GymInputNow(*this));
    if (text.empty()) {
        if (RunBannerLabel)
            RunBannerLabel->hide();
        return;
    }
    if (!RunBannerLabel) {
        RunBannerLabel = new QLabel(centralWidget());
        RunBannerLabel->setObjectName("RunBanner");
        RunBannerLabel->setAlignment(Qt::AlignCenter);
        RunBannerLabel->setStyleSheet(
            "QLabel { background: white; color: rgb(220, 0, 0); border: 4px solid rgb(220, 0, 0); }");
        QFont font = RunBannerLabel->font();
        font.setPixelSize(50);
        font.setBold(true);
        RunBannerLabel->setFont(font);
    }
    RunBannerLabel->setGeometry(BannerPlace);
    if (RunBannerLabel->text() != QString::fromStdString(text))
        RunBannerLabel->setText(QString::fromStdString(text));
    RunBannerLabel->raise();
    RunBannerLabel->show();
}
