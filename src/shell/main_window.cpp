/*
 * Builds the main window and ties it to its handlers: the menus, the controls at fixed positions,
 * four sound players and six timers, then every signal routed through the error guard. CreateMenu
 * and CreateControls must run before ConnectHandlers, which connects to the pointers they fill.
 * The track area's tooltip comes from the label hidden behind it, through the event filter. The
 * start-up sequence is queued once, at the first show. The close asks the close query only once
 * start-up is done, and it runs FormClose once.
 */
#include "shell/main_window.h"

#include "platform/fonts.h"
#include "platform/sharp_pictures.h"
#include "shell/form_sounds.h"
#include "shell/form_voice.h"
#include "sound/sound_player.h"
#include "spotters/spotter_desk.h"
#include "spotters/spotters_server.h"
#include "widgets/clip_player.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"
#include "widgets/paint_box.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>

// The pictures built into the program (logo and button glyphs).
static void InitKorvalindessetResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this global function
    // rather than in the constructor or the anonymous namespace below.
    Q_INIT_RESOURCE(korvalindesset);
}

namespace {

// A built-in picture, the double-size one on a High-DPI screen.
QPixmap Resource(const char* name)
{
    // With no primary screen, the ratio falls back to 1.0, and the normal-size picture is loaded.
    return sharppictures::LoadForRatio(
        QString(":/korvalindesset/") + name,
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // The resources are registered before CreateControls, which loads the logo and the button
    // glyphs from them.
    InitKorvalindessetResources();
    setWindowTitle("Korvalindesset");
    resize(1065, 761);
    setFont(fonts::WindowFont());
    // Only the window's face is white (CreateControls); its menus and status
    // bar, and the other windows, follow the desktop's light or dark palette.

    CreateMenu();
    // The order matters: ConnectHandlers connects to the actions and controls that CreateMenu and
    // CreateControls create, and before them those pointers are still null.
    CreateControls();
    ConnectHandlers();

    // A trace that cannot be written is reported once, from the event loop,
    // after the loading, saving or run that wrote it has done its work.
    Log.OnFailure = [this](const std::string& text) {
        // The text is copied into the queued lambda because the reference given to OnFailure does
        // not outlive this call.
        QMetaObject::invokeMethod(
            this, [this, text] { ShowErrorBox(this, text.c_str()); }, Qt::QueuedConnection);
    };
}

TForm1::~TForm1() = default;

void TForm1::CreateMenu()
{
    // Alt and the underlined letter open a menu, F10 the menu bar.
    QMenu* file = menuBar()->addMenu("&File");
    EditStaffFile1 = file->addAction("&Edit Players");
    Statistics1 = file->addAction("Team &Statistics");
    Save = file->addAction("&Save Results");
    Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    Exit1 = file->addAction("E&xit");
    QMenu* view = menuBar()->addMenu("&View");
    GymDisplay1 = view->addAction("&Gym Display");
    Spotters1 = view->addAction("S&potters...");
    QMenu* options = menuBar()->addMenu("&Options");
    CountIn1 = options->addAction("&Count-in Before Start");
    CountIn1->setCheckable(true);
    VoiceVolume1 = options->addMenu("Voice &Volume");
    auto* volumes = new QActionGroup(this);
    // Each step becomes a checkable entry. The group is exclusive by default, so only one entry
    // stays checked, starting with the one equal to VoiceVolume (100). The percent is kept in the
    // action's data for ConnectHandlers to read back.
    for (const int percent : VoiceVolumeSteps) {
        QAction* step = VoiceVolume1->addAction(QString::number(percent) + " %");
        step->setObjectName("VoiceVolume" + QString::number(percent));
        step->setCheckable(true);
        step->setChecked(percent == VoiceVolume);
        step->setData(percent);
        volumes->addAction(step);
    }
    QMenu* help = menuBar()->addMenu("&Help");
    Contents1 = help->addAction("&Display Help File (PDF)");
    Contents1->setShortcut(QKeySequence(Qt::Key_F1));
    About1 = help->addAction("&About");
    auto* menuBarKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuBarKey->setObjectName("MenuBarShortcut");
    // F10 gives the menu bar focus and opens its first menu (File). The value(0) call yields null
    // rather than failing if the bar has no menus.
    connect(menuBarKey, &QShortcut::activated, this, [this] {
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(menuBar()->actions().value(0));
    });
}

void TForm1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    // The face is white whatever the desktop's palette, so the texts drawn on
    // it are black: a dark desktop's light text would vanish there.
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    client->setPalette(pal);
    setCentralWidget(client);

    PaintBox1 = new TPaintBox(client);
    PaintBox1->setObjectName("PaintBox1");
    // The track area is 1008 by 385 from (8, 104). Label1 below, at (24, 280), lies inside it,
    // which is why the label is lowered and its hint is served by the event filter.
    PaintBox1->setGeometry(8, 104, 1008, 385);

    Label1 = new QLabel("VO2 Max", client);
    Label1->setObjectName("Label1");
    Label1->setGeometry(24, 280, 108, 32);
    {
        // The layout's height 35 is the height of the whole text cell.
        Label1->setFont(fonts::WithCellHeight(font(), 35));
        QPalette lp = Label1->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        Label1->setPalette(lp);
        Label1->setToolTip("VO2 Max table courtesy of Department of Physical Education and Sports Science Loughborough "
                           "University, 1987");
        // The label stands behind the track area, where the track picture
        // draws its own "VO2 Max"; the track area shows the label's hint.
        Label1->lower();
        PaintBox1->installEventFilter(this);
    }

    Image2 = new QLabel(client);
    Image2->setObjectName("Image2");
    const QPixmap logo = Resource("Logo.bmp");
    Image2->setPixmap(logo);
    const QSize logoSize = logo.deviceIndependentSize().toSize();
    // A logo that fails to load gives a null pixmap, and the label then keeps a 162 by 91 place.
    // Otherwise the device-independent size keeps a double-size picture on a ratio-2 screen at its
    // logical size.
    Image2->setGeometry(811, 8, logo.isNull() ? 162 : logoSize.width(), logo.isNull() ? 91 : logoSize.height());

    StartGymTest = new TBitBtnWithColor(client);
    StartGymTest->setObjectName("StartGymTest");
    StartGymTest->setGeometry(16, 16, 129, 65);
    StartGymTest->setText("Start");
    {
        QFont f = font();
        f.setPixelSize(19);
        StartGymTest->setFont(f);
    }
    StartGymTest->SetFaceColor(Qt::white);
    StartGymTest->SetGlyph(Resource("StartRunner.bmp"));

    PausePlay = new TBitBtnWithColor(client);
    PausePlay->setObjectName("PausePlay");
    PausePlay->setGeometry(160, 16, 57, 65);
    PausePlay->setText("I I");
    {
        QFont f = font();
        f.setPixelSize(32);
        f.setBold(true);
        PausePlay->setFont(f);
    }
    PausePlay->SetFaceColor(Qt::white);
    PausePlay->SetHint("Pause Beep Test");
    PausePlay->SetShowHint(true);

    DeleteTeamButton = new TBitBtnWithColor(client);
    DeleteTeamButton->setObjectName("DeleteTeamButton");
    DeleteTeamButton->setGeometry(240, 32, 25, 21);
    // The face in the window colour (the window is white), not the style's
    // button grey.
    DeleteTeamButton->SetFaceColor(client->palette().color(QPalette::Window));
    DeleteTeamButton->SetGlyph(Resource("Dustbin.bmp"));
    DeleteTeamButton->SetHint("Delete Team");
    DeleteTeamButton->SetShowHint(true);

    TeamCombo = new QComboBox(client);
    TeamCombo->setObjectName("TeamCombo");
    TeamCombo->setGeometry(264, 32, 145, 21);
    TeamCombo->setMaxVisibleItems(30);
    TeamCombo->setEditable(false);
    // A list pop-up, not the style's menu, so at most 30 entries show.
    TeamCombo->setStyleSheet("QComboBox { combobox-popup: 0; }");

    ScriptFileCombo = new QComboBox(client);
    ScriptFileCombo->setObjectName("ScriptFileCombo");
    ScriptFileCombo->setGeometry(440, 32, 169, 21);
    ScriptFileCombo->setMaxVisibleItems(30);
    ScriptFileCombo->setEditable(false);
    // The script list reuses the team list's style sheet, so both lists pop up the same way and
    // show at most 30 entries.
    ScriptFileCombo->setStyleSheet(TeamCombo->styleSheet());
    CreateSoundNotice(*this, client);

    for (int k = 0; k < RosterSize; ++k) {
        auto* button = new TBitBtnWithColor(client);
        button->setObjectName(QString("Player%1BitBtn").arg(k + 1));
        // Five buttons per column, columns 152 apart, rows 32 apart. For example, k = 7 goes to
        // column 1, row 2: x 192, y 584. The buttons stay hidden until a roster is shown on them.
        button->setGeometry(40 + (k / 5) * 152, 520 + (k % 5) * 32, 130, 25);
        button->SetFaceColor(Qt::white);
        button->hide();
        PlayerButtons[k] = button;
    }

    CreateRecordingControls(client);

    AnimateRight = new ClipPlayer(client);
    AnimateRight->setObjectName("AnimateRight");
    AnimateRight->setGeometry(912, 344, 105, 120);
    AnimateRight->hide();
    AnimateLeft = new ClipPlayer(client);
    AnimateLeft->setObjectName("AnimateLeft");
    // Just inside the left end line of the track (x 100 of the picture), so
    // the figure leaves the laps and distance texts at the left uncovered.
    AnimateLeft->setGeometry(108, 344, 105, 120);
    AnimateLeft->hide();

    MediaPlayer1 = CreateSoundPlayer(this);
    MediaPlayer1->setObjectName("MediaPlayer1");
    MediaPlayer2 = CreateSoundPlayer(this);
    MediaPlayer2->setObjectName("MediaPlayer2");
    VoicePlayer = CreateSoundPlayer(this);
    VoicePlayer->setObjectName("VoicePlayer");
    WarningPlayer = CreateSoundPlayer(this);
    WarningPlayer->setObjectName("WarningPlayer");

    // None of these timers is started here. The precise ones (beeps, frames, rests, sounds,
    // count-in) ask for millisecond accuracy, while the minute timer may drift.
    auto makeTimer = [this](const char* name, int interval, bool precise) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        timer->setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
        return timer;
    };
    BeepTimer = makeTimer("BeepTimer", 1000, true);
    MinuteTimer = makeTimer("MinuteTimer", 60000, false);
    GfxTimer = makeTimer("GfxTimer", 1000, true);
    RestTimer = makeTimer("RestTimer", 1000000000, true);
    SoundTimer = makeTimer("SoundTimer", 1000, true);
    CountInTimer = makeTimer("CountInTimer", 1000, true);
    // Single-shot, so the end of a count-in fires only once per arming.
    CountInTimer->setSingleShot(true);
    // The run's clocks drive their timers from now on.
    Beeps.Attach(BeepTimer);
    Beeps.SetHandAhead(WithVoice(*this, BeepSounds(*this)));
    Rests.Attach(RestTimer, SoundTimer);
    Rests.SetHandAhead(RestSounds(*this));
}

void TForm1::ConnectHandlers()
{
    // Every handler body runs inside the error guard.
    auto guarded = [this](auto member) {
        // The member pointer is captured by value. Each signal then calls that handler, with no
        // arguments, inside Guarded.
        return [this, member] { Guarded(this, [this, member] { (this->*member)(); }); };
    };

    connect(EditStaffFile1, &QAction::triggered, this, guarded(&TForm1::EditStaffFile1Click));
    connect(Statistics1, &QAction::triggered, this, guarded(&TForm1::Statistics1Click));
    connect(Save, &QAction::triggered, this, guarded(&TForm1::SaveClick));
    connect(Exit1, &QAction::triggered, this, guarded(&TForm1::Exit1Click));
    connect(Contents1, &QAction::triggered, this, guarded(&TForm1::Contents1Click));
    connect(About1, &QAction::triggered, this, guarded(&TForm1::About1Click));
    connect(GymDisplay1, &QAction::triggered, this, guarded(&TForm1::GymDisplay1Click));
    connect(Spotters1, &QAction::triggered, this, guarded(&TForm1::Spotters1Click));

    connect(StartGymTest, &QPushButton::clicked, this, guarded(&TForm1::StartGymTestClick));
    connect(PausePlay, &QPushButton::clicked, this, guarded(&TForm1::PausePlayClick));
    connect(DeleteTeamButton, &QPushButton::clicked, this, guarded(&TForm1::DeleteTeamButtonClick));
    connect(TeamCombo, &QComboBox::activated, this, guarded(&TForm1::TeamComboChange));
    connect(ScriptFileCombo, &QComboBox::activated, this, guarded(&TForm1::ScriptFileComboChange));

    for (TBitBtnWithColor* button : PlayerButtons) {
        // Player buttons need the sender, so they get their own lambdas capturing the button
        // instead of the member-pointer helper.
        connect(button, &QPushButton::clicked, this,
                [this, button] { Guarded(this, [this, button] { Player1BitBtnClick(button); }); });
        connect(button, &TBitBtnWithColor::MouseDown, this,
                [this, button](Qt::MouseButton which, Qt::KeyboardModifiers, QPoint) {
                    Guarded(this, [this, button, which] { Player1BitBtnMouseDown(button, which); });
                });
        connect(button, &TBitBtnWithColor::MenuRequested, this, [this, button] {
            // The menu opens at the button's centre, mapped to global screen coordinates as popup
            // requires.
            Guarded(this, [this, button] { PlayerMenu(button)->popup(button->mapToGlobal(button->rect().center())); });
        });
    }

    connect(BeepTimer, &QTimer::timeout, this, guarded(&TForm1::BeepTimerTimer));
    connect(GfxTimer, &QTimer::timeout, this, guarded(&TForm1::GfxTimerTimer));
    connect(RestTimer, &QTimer::timeout, this, guarded(&TForm1::RestTimerTimer));
    connect(SoundTimer, &QTimer::timeout, this, guarded(&TForm1::SoundTimerTimer));
    connect(CountInTimer, &QTimer::timeout, this, guarded(&TForm1::CountInTimerTimer));
    for (QAction* step : VoiceVolume1->actions())
        connect(step, &QAction::triggered, this, [this, step] {
            Guarded(this, [this, step] {
                // The data is the percent stored when the menu was built. The volume is applied
                // first, and then the choice is remembered.
                SetVoiceVolume(step->data().toInt());
                RememberChoices();
            });
        });
    connect(CountIn1, &QAction::toggled, this, [this] { Guarded(this, [this] { RememberChoices(); }); });

    // The paint box calls a plain callback instead of a signal, and the drawing still runs inside
    // the guard.
    PaintBox1->OnPaint = [this] { Guarded(this, [this] { PaintBox1Paint(); }); };
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Label1 sits behind the track area, so the hover events reach PaintBox1. The point is mapped
    // into the client's coordinates, where Label1's geometry lives. For example, (20, 180) in the
    // track area becomes (28, 284), inside the label's 24–132 by 280–312, so the hint shows.
    if (watched == PaintBox1 && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint inForm = PaintBox1->mapTo(centralWidget(), help->pos());
        if (Label1->geometry().contains(inForm))
            QToolTip::showText(help->globalPos(), Label1->toolTip(), PaintBox1);
        else
            QToolTip::hideText();
        // The event is consumed either way, so the track area shows no hint of its own.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A later show, such as after a restore from minimized, must not start up again. The
    // zero-delay timer runs FormActivate from the event loop, after the show has finished.
    if (!startupQueued_) {
        startupQueued_ = true;
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close that arrives after FormClose has run is accepted without asking again.
    if (closed_) {
        event->accept();
        return;
    }
    bool canClose = true;
    // Before start-up finishes, nothing is asked. If the guard reports a failure (returns false),
    // the window stays open.
    if (startupDone_)
        Guarded(this, [this, &canClose] { canClose = FormCloseQuery(); }) || (canClose = false);
    if (!canClose) {
        event->ignore();
        return;
    }
    // closed_ is set even when FormClose fails inside the guard, so a failed shutdown is not run a
    // second time.
    Guarded(this, [this] { FormClose(); });
    closed_ = true;
    event->accept();
}
