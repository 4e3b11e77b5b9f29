/*
 * Qt Test cases for the main window's start-up. Start creates the windows, attaches a signal spy
 * to TerminateRequested and calls FormActivate, which runs the start-up checks, reads the chosen
 * script and opens the log. The tests then check the window that results: title, layout, palette,
 * timers and counter values. They also check what start-up writes to "test.txt", the warning for a
 * slow counter, the refusal when data files are missing or the folder is named like a zip, and the
 * naming of operating system versions. ManualClock fixes the counter frequency that start-up
 * reads.
 */
#include "platform/clock.h"
#include "platform/coach_settings.h"
#include "shell/coach_messages.h"
#include "shell/main_window.h"
#include "shell/startup_text.h"
#include "statistics/statistics_window.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "widgets/clip_player.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"
#include "widgets/paint_box.h"
#include "widgets/shell_opener.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {

// The form is declared before the spy, so the spy is destroyed first and never outlives the window
// it watches.
struct Started {
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QSignalSpy> terminate;
};

// The spy is attached before FormActivate, so a termination request raised during the start-up
// checks is still counted.
Started Start()
{
    Started s;
    ApplicationWindows windows = CreateApplicationWindows();
    // The window is owned as soon as it is created, so it is deleted even when a check fails.
    s.form.reset(windows.Form1);
    s.terminate = std::make_unique<QSignalSpy>(windows.Form1, &TForm1::TerminateRequested);
    windows.Form1->FormActivate();
    return s;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void standardFolderStarts()
    {
        testsupport::ProgramFolder folder;
        // With a frequency of 3579545 ticks per second, OneUs works out to 3579545 / 1000000 =
        // 3.579545 ticks per microsecond, which is checked at the end of the test.
        testsupport::ManualClock clock(3579545);
        auto s = Start();
        TForm1& f = *s.form;
        QVERIFY(f.StartupDone());
        QCOMPARE(s.terminate->count(), 0);
        // The title includes the lap distance of the shipped standard script, 20 metres, and the
        // version text.
        QCOMPARE(f.windowTitle(), QString("Korvalindesset  20 metres   Version 4.0"));
        QCOMPARE(f.ProgramFolder, folder.Path());
        QVERIFY(msgbox::History().empty());

        // Layout fitted to a 1280-pixel screen.
        QCOMPARE(f.PaintBox1->width(), 1272);
        QCOMPARE(f.Run.TrackLength, 1064);
        QCOMPARE(f.AnimateRight->x(), 1175);
        QCOMPARE(f.Image2->x(), 1088);
        QCOMPARE(f.TrackPicture.size(), QSize(1280, 1024));
        // The track picture is a white image of 1280 by 1024 pixels, tested at one pixel near its
        // centre.
        QCOMPARE(f.TrackPicture.pixelColor(640, 300), QColor(Qt::white));
        // The track area shows the empty track: white, with the two end lines.
        const QImage shown = f.PaintBox1->Shown();
        for (const QPoint white : {QPoint(50, 50), QPoint(150, 150), QPoint(640, 300), QPoint(1200, 380)})
            QCOMPARE(shown.pixelColor(white), QColor(Qt::white));
        // The two end lines are drawn at x = 100 and x = 100 + 1064 = 1164, so their span is the
        // track length.
        for (const QPoint end : {QPoint(100, 300), QPoint(100 + 1064, 300)})
            QCOMPARE(shown.pixelColor(end), QColor(Qt::black));

        // The layout's looks: the delete-team button's face in the window
        // colour, the VO2 label's text cell 35 pixels high.
        QCOMPARE(f.DeleteTeamButton->FaceColor(), QColor(Qt::white));
        const QFontMetricsF label(f.Label1->font());
        // A one-pixel tolerance allows for font rendering that differs between systems.
        QVERIFY2(std::abs(label.ascent() + label.descent() - 35.0) <= 1.0,
                 qPrintable(QString::number(label.ascent() + label.descent())));

        // The script the list shows is in force: the shipped standard
        // script turns the stage beep on.
        QCOMPARE(f.ScriptFileCombo->currentText(), QString("20 m beep test (standard)"));
        // The combo shows a readable caption, while its item data holds the script's file base
        // name.
        QCOMPARE(f.ScriptFileCombo->currentData().toString(), QString("Standard Beeptest Script"));
        QVERIFY(f.Settings.StageBeep);

        // Nothing runs; the pause button waits for the first Start.
        QVERIFY(!f.PausePlay->isEnabled());
        // No timer, SoundTimer included, may run before the first Start.
        for (QTimer* t : {f.BeepTimer, f.MinuteTimer, f.GfxTimer, f.RestTimer, f.SoundTimer})
            QVERIFY(!t->isActive());
        QCOMPARE(f.StartStage, 1);
        QVERIFY(!f.Run.Running && !f.Run.Paused);
        QVERIFY(!f.RepaintRequested);
        QCOMPARE(f.VersionText, QString("Version 4.0"));
        QCOMPARE(f.OneUs, 3.579545);
        QCOMPARE(f.PerformanceFrequency, qint64(3579545));
    }

    // The selected script is read at start-up exactly as a choice reads it:
    // its settings, caption, programme, trace lines and warnings.
    // On a dark desktop the menus, the status bar and the windows whose
    // colours the layout leaves open are dark; the main window's white face
    // keeps black text, and its dustbin button the face's white.
    void aDarkDesktopPaletteIsFollowedWhereNoColourIsSet()
    {
        testsupport::ProgramFolder folder;
        // The application palette is global, so it is saved here and restored at the end to keep
        // it out of the tests that follow.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor(40, 40, 40));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        {
            auto s = Start();
            TForm1& f = *s.form;
            QCOMPARE(f.menuBar()->palette().color(QPalette::Window), QColor(40, 40, 40));
            QCOMPARE(f.statusBar()->palette().color(QPalette::WindowText), QColor(230, 230, 230));
            QCOMPARE(f.StatisticsWindow->palette().color(QPalette::Window), QColor(40, 40, 40));
            // The central widget keeps white with black text under a dark palette, because the
            // layout sets those colours itself.
            QCOMPARE(f.centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
            QCOMPARE(f.centralWidget()->palette().color(QPalette::WindowText), QColor(Qt::black));
            QCOMPARE(f.DeleteTeamButton->FaceColor(), QColor(Qt::white));
        }
        QApplication::setPalette(before);
    }

    void theShownScriptIsRead()
    {
        testsupport::ProgramFolder folder;
        // A script file written into the folder replaces the shipped one. Its first line is the
        // caption, and the settings follow.
        folder.Write("Standard Beeptest Script.txt", "Short course\r\nLAPDISTANCE = 15\r\nSTAGEBEEP = ON\r\n");
        {
            auto s = Start();
            TForm1& f = *s.form;
            QCOMPARE(f.Settings.LapDistance, 15.0f);
            QVERIFY(f.Settings.StageBeep);
            QCOMPARE(f.windowTitle(), QString("Korvalindesset  15 metres   Version 4.0"));
            // 15 / (8 / 3.6) = 15 / 2.222… ≈ 6.75, the expected lap time for stage 1 with the
            // 15-metre distance.
            QCOMPARE(f.Schedule.LapTime[1], 15.0f / (8.0f / 3.6f));
            // FormClose finishes the log so that its contents can be read back after the scope
            // ends.
            s.form->FormClose();
        }
        const QByteArray log = folder.Read("test.txt");
        QVERIFY(log.contains("\n\r\n\r INTO ScriptFileComboChange\r\n"));
        QVERIFY(log.contains("Match >STAGEBEEP<>ON<><\r\n"));
        QVERIFY(log.contains("----LAPDISTANCE = 15----\r\n"));

        // A script that cannot be run is refused at start-up as at a choice.
        testsupport::QuietPlatform();
        folder.Write("Standard Beeptest Script.txt", "Broken\r\nSTAGE3SPEED = 0\r\n");
        auto s = Start();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        // A stage speed of zero leaves stage 3 with no lap time, and start-up refuses the script
        // with one message.
        QVERIFY(msgbox::History().front().Text.contains("stage 3 has no lap time"));
    }

    void logLines()
    {
        testsupport::ProgramFolder folder;
        testsupport::ManualClock clock(3579545);
        {
            auto s = Start();
            s.form->FormClose();
        }
        const QByteArray log = folder.Read("test.txt");
        // The log begins with the banner, followed by the operating system line.
        QVERIFY(log.startsWith(QByteArray::fromStdString(LogBanner) + "\n\r\r\nOSid: "));
        QVERIFY(log.contains("\r\nWindowsDIR:"));
        QVERIFY(log.contains("\r\n SystemDIR:"));
        // The counter frequency set by ManualClock is written in a fixed exponent form, followed
        // by OneUs.
        QVERIFY(log.contains("\n\r\n\rPrecision Timer OK TRUE\n\rPrecision Timer Frequency = 3.57954500000000E+0006"
                             "\n\rOneUs =3.579545\r\n"));
        QVERIFY(log.endsWith("\n\r\n\rClosing BeepTest\r\n"));
        QVERIFY(msgbox::History().empty());
    }

    void startingTwiceKeepsOnlyTheSecondLog()
    {
        testsupport::ProgramFolder folder;
        // An old log is left in place to show that start-up rewrites the file rather than
        // appending to it.
        folder.Write("test.txt", "an old trace line that must go\r\n");
        {
            auto s = Start();
            s.form->FormClose();
        }
        QVERIFY(!folder.Read("test.txt").contains("old trace"));
        // Exactly one banner proves the file holds only this run's log.
        QCOMPARE(folder.Read("test.txt").count(LogBanner.c_str()), 1);
    }

    void slowCounterWarns_data()
    {
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<QString>("warning");
        // 999999 warns and 1000000 does not, so the warning starts just below one million ticks
        // per second. The warning text ends with a space.
        QTest::newRow("999999") << qint64(999999) << "Warning - Precision Timer Frequency 999999 ";
        QTest::newRow("1 MHz is enough") << qint64(1000000) << "";
        QTest::newRow("3579545") << qint64(3579545) << "";
    }
    void slowCounterWarns()
    {
        QFETCH(qint64, frequency);
        QFETCH(QString, warning);
        testsupport::ProgramFolder folder;
        testsupport::ManualClock clock(frequency);
        auto s = Start();
        QVERIFY(s.form->StartupDone());
        if (warning.isEmpty()) {
            QVERIFY(msgbox::History().empty());
        } else {
            QCOMPARE(msgbox::History().size(), std::size_t(1));
            QCOMPARE(msgbox::History()[0].Title, QString("Warning"));
            QCOMPARE(msgbox::History()[0].IconKind, msgbox::Icon::Warning);
            QCOMPARE(msgbox::History()[0].Text, warning);
        }
    }

    // Every missing file is named, in the order checked, with the folder and
    // how to restore them; OK is the only answer and the program ends.
    void missingFileStopsStartup_data()
    {
        QTest::addColumn<QStringList>("missing");
        // There is one row per required file, each named after that file.
        for (const std::string& name : RequiredFileNames())
            QTest::newRow(name.c_str()) << QStringList{QString::fromStdString(name)};
        QTest::newRow("several missing") << QStringList{"ButtonRunnerRed.bmp", "Beep3.wav", "ReadMe.txt"};
    }
    void missingFileStopsStartup()
    {
        QFETCH(QStringList, missing);
        testsupport::ProgramFolder folder;
        for (const QString& name : missing)
            folder.Remove(name);
        // Coach settings are written before start-up so the test can check that a failed start
        // leaves them in place.
        const CoachSettings chosen{"IRTL1 Script.txt", "TigersPlayers.txt"};
        QVERIFY(WriteCoachSettings(folder.Path(), chosen));
        auto s = Start();
        // A failed check must both mark the window and send exactly one termination request.
        QVERIFY(s.form->StartupFailed());
        QCOMPARE(s.terminate->count(), 1);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Error"));
        QCOMPARE(msgbox::History()[0].Buttons, int(msgbox::Ok));
        const QString text = msgbox::History()[0].Text;
        // Besides the full text, the checks below pin each part of the message on its own.
        QCOMPARE(text, MissingDataFilesText({folder.Path()}, missing));
        QVERIFY(text.contains(folder.Path()));
        // Each missing name stands on its own line, indented by four spaces, with "\r" between
        // lines.
        QVERIFY(text.contains("\r    " + missing.join("\r    ") + "\r"));
        QVERIFY(text.contains("./run"));
        QVERIFY(text.contains("reinstall"));
        QVERIFY(!text.contains("zip"));
        QVERIFY(testsupport::Opener().Requests.empty());
        // The log is never opened after a failed check.
        QVERIFY(!QFile::exists(folder.File("test.txt")));
        // The coach's last choice outlives the failed start.
        s.form->close();
        QCOMPARE(ReadCoachSettings(folder.Path()), chosen);

        // The folder stands on a line of its own, whole, in the box as shown.
        QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok);
        box.show();
        // "qt_msgbox_label" is the object name of the label in which QMessageBox shows its text.
        auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QVERIFY(text.contains("folder\r" + QDir::toNativeSeparators(folder.Path()) + "\r"));
        // The native-separator path must fit within the label's width, so it is never wrapped
        // across lines.
        QVERIFY2(label->fontMetrics().horizontalAdvance(QDir::toNativeSeparators(folder.Path())) <= label->width(),
                 qPrintable(QString::number(label->width())));
    }

    void zipFolderRule_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<bool>("unzip");
        // Only the first row names the folder with a ".zip" ending. A bare "zip", an upper-case
        // ".ZIP" or a ".zip" followed by more letters start normally.
        QTest::newRow("inside a zip") << "Korvalindesset4_01.zip" << true;
        QTest::newRow("named zip") << "zip" << false;
        QTest::newRow("upper-case ZIP") << "a.ZIP" << false;
        QTest::newRow("zip inside the name") << "x.zipped" << false;
    }
    void zipFolderRule()
    {
        QFETCH(QString, folderName);
        QFETCH(bool, unzip);
        testsupport::ProgramFolder folder(folderName);
        auto s = Start();
        if (unzip) {
            QVERIFY(s.form->StartupFailed());
            QCOMPARE(s.terminate->count(), 1);
            QCOMPARE(msgbox::History().size(), std::size_t(1));
            QCOMPARE(msgbox::History()[0].Text, UnzipMessage);
            QCOMPARE(msgbox::History()[0].Buttons, int(msgbox::Ok));
            // Refusing the folder happens before the log is created.
            QVERIFY(!QFile::exists(folder.File("test.txt")));
        } else {
            QVERIFY(s.form->StartupDone());
            QVERIFY(msgbox::History().empty());
        }
    }

    void osNames_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("name");
        using environment::OsFamily;
        // The family picks which version table applies, so NT with 4.10 is not Windows 98. Pairs
        // missing from the tables give "osUnknown".
        QTest::newRow("95") << int(OsFamily::Win9x) << 4 << 0 << "Windows 95";
        QTest::newRow("98") << int(OsFamily::Win9x) << 4 << 10 << "Windows 98";
        QTest::newRow("Me") << int(OsFamily::Win9x) << 4 << 90 << "Windows Me";
        QTest::newRow("NT4") << int(OsFamily::WinNT) << 4 << 0 << "Windows NT 4";
        QTest::newRow("XP") << int(OsFamily::WinNT) << 5 << 1 << "Windows XP";
        QTest::newRow("2003") << int(OsFamily::WinNT) << 5 << 2 << "Windows Server 2003";
        QTest::newRow("7") << int(OsFamily::WinNT) << 6 << 1 << "Windows 7";
        QTest::newRow("10") << int(OsFamily::WinNT) << 10 << 0 << "osUnknown";
        QTest::newRow("NT 4.10 is not 98") << int(OsFamily::WinNT) << 4 << 10 << "osUnknown";
        QTest::newRow("other") << int(OsFamily::Other) << 6 << 1 << "osUnknown";
    }
    void osNames()
    {
        QFETCH(int, family);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(OsNameFor(environment::OsFamily(family), major, minor)), name);
    }
};

// The moc include is needed because the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
