// The main window's script list: filled at start-up, and choosing a script
// sets the settings, lap times, caption and programme.

#include "platform/clock.h"
#include "shell/main_window.h"
#include "sound/sound_player.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "support/sound_recorder.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QTest>
#include <cmath>
#include <fstream>
#include <memory>

namespace {

struct Window {
    testsupport::ProgramFolder Folder;
    // Constructed before Form, so the clock, the folder and the recorder exist while the window
    // runs and outlive it at destruction.
    testsupport::ManualClock Clock{3579545};
    SoundRecorder Sounds;
    std::unique_ptr<TForm1> Form;

    // Extra files go into the program folder before start-up.
    using File = std::pair<const char*, const char*>;
    Window(std::initializer_list<File> files = {})
    {
        // The files are written before the window is created, so the listing at start-up sees
        // them.
        for (const auto& [name, content] : files)
            Folder.Write(name, content);
        // The unique_ptr owns the main window; FormActivate then runs the start-up work that fills
        // the list and reads the selected script.
        Form.reset(CreateApplicationWindows().Form1);
        Form->FormActivate();
    }

    QStringList Entries() const
    {
        QStringList entries;
        // Display texts, which differ from the file names for the shipped scripts.
        for (int i = 0; i < Form->ScriptFileCombo->count(); ++i)
            entries << Form->ScriptFileCombo->itemText(i);
        return entries;
    }

    // Picks an entry (the script file's name less ".txt") as the coach does:
    // the list's activation, which runs the handler inside the error guard.
    void Choose(const QString& entry)
    {
        // Looked up by item data, the file name without its extension, because the shown text can
        // be a friendly name.
        const int index = Form->ScriptFileCombo->findData(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        Form->ScriptFileCombo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt raises only for user choices, so it is
        // emitted here by hand to reach the handler.
        emit Form->ScriptFileCombo->activated(index);
    }

    QByteArray Log() const { return Folder.Read("test.txt"); }
};

// Same format as in the programme tests: '_' for a blank kind, followed by the value.
QString Steps(const TestProgramme& programme, int count)
{
    QStringList steps;
    for (int i = 0; i < count; ++i)
        steps << QString("%1%2")
                     .arg(programme.Steps[i].Kind == ' ' ? QChar('_') : QChar(programme.Steps[i].Kind))
                     .arg(programme.Steps[i].Value);
    return steps.join(' ');
}

} // namespace

class TestScriptCombo : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::QuietPlatform(); }

    void startupListsScriptsSortedAndSelectsTheStandardOne()
    {
        Window w({{"beta script.txt", "RUN 3\r\n"}, {"U16 ScriptPlayers.txt", "TEAM = U16\r\n"}});
        // The shipped scripts under the names a coach knows them by, the
        // classic 20 m test first; the list sorted by what it shows.
        QCOMPARE(w.Entries(), (QStringList{"20 m beep test (standard)", "20 m beep test, published table",
                                           "beta script", "Intermittent recovery test, level 1",
                                           "Intermittent recovery test, level 2", "U16 ScriptPlayers"}));
        QStringList files;
        for (int i = 0; i < w.Form->ScriptFileCombo->count(); ++i)
            files << w.Form->ScriptFileCombo->itemData(i).toString();
        // The item data keeps the file names in the same order as the shown texts, so the sorting
        // is by the friendly names.
        QCOMPARE(files, (QStringList{"Standard Beeptest Script", "Published Table Script", "beta script",
                                     "IRTL1 Script", "IRTL2 Script", "U16 ScriptPlayers"}));
        QCOMPARE(w.Form->ScriptFileCombo->currentText(), QString("20 m beep test (standard)"));
        QVERIFY(!w.Form->ScriptFileCombo->isEditable());
        // The selected script is read at once: its keyword lines follow the
        // default step 0, and the first of them ends the programme.
        QCOMPARE(Steps(w.Form->Programme, 2), QString("R250 _20"));
        QVERIFY(w.Form->Settings.StageBeep);
        QCOMPARE(w.Form->windowTitle(), QString("Korvalindesset  20 metres   Version 4.0"));
        const QByteArray log = w.Log();
        // Start-up traces every .txt name in the folder, including ReadMe.txt, which is not a
        // script.
        for (const char* name : {"\r\nbeta script.txt\r\n", "\r\nReadMe.txt\r\n", "\r\nU16 ScriptPlayers.txt\r\n"})
            QVERIFY2(log.contains(name), name);
    }

    void choosingAScriptPreparesARun()
    {
        Window w({{"Juniors Script.txt", "LAPDISTANCE = 15\r\n"}});
        // The flag is expected to stay set after reading a script that does not mention it.
        w.Form->Settings.StageBeep = true; // left by an earlier script
        w.Choose("Juniors Script");
        TForm1& f = *w.Form;
        QVERIFY(msgbox::History().empty());
        QCOMPARE(f.windowTitle(), QString("Korvalindesset  15 metres   Version 4.0"));
        QCOMPARE(f.Settings.LapDistance, 15.0f);
        // 6.75 is the stage 1 lap time for the 15 m distance; the removed-script test later relies
        // on it staying.
        QCOMPARE(f.Schedule.LapTime[1], 6.75f);
        QCOMPARE(Steps(f.Programme, 2), QString("R15 _0"));
        QVERIFY(f.Settings.StageBeep);
        QVERIFY(!f.ScriptIsIRTL1 && !f.ScriptIsIRTL2);
        // The log must end with the handler's entry, the reading header, the keyword match and
        // then the line itself, in that order.
        QVERIFY(w.Log().endsWith("\n\r\n\r INTO ScriptFileComboChange\r\n"
                                 "\n\r\n\rReading Script File\r\n"
                                 "Match >LAPDISTANCE<>15<><\r\n"
                                 "----LAPDISTANCE = 15----\r\n"));
    }

    void captionShowsTheSingleValueOfTheDistance()
    {
        Window w({{"Yards Script.txt", "Twenty yards\r\nLAPDISTANCE = 18.288\r\n"}});
        w.Choose("Yards Script");
        // The caption shows the float value of 18.288 widened to double, not the text written in
        // the script.
        QCOMPARE(w.Form->windowTitle(), QString("Korvalindesset  18.2880001068115 metres   Version 4.0"));
    }

    void shippedScriptsAreClassifiedAfreshAndRunnable()
    {
        Window w;
        // The flags are worked out again on each choice, so a later choice clears a flag set by an
        // earlier one.
        w.Choose("IRTL1 Script");
        QVERIFY(w.Form->ScriptIsIRTL1 && !w.Form->ScriptIsIRTL2);
        QCOMPARE(Steps(w.Form->Programme, 4), QString("S1 R2 P10 S2"));
        w.Choose("IRTL2 Script");
        QVERIFY(!w.Form->ScriptIsIRTL1 && w.Form->ScriptIsIRTL2);
        w.Choose("Standard Beeptest Script");
        QVERIFY(!w.Form->ScriptIsIRTL1 && !w.Form->ScriptIsIRTL2);
        QCOMPARE(w.Form->Programme.Steps[0].Kind, 'R');
        QCOMPARE(w.Form->Programme.Steps[0].Value, 250);
        QVERIFY(msgbox::History().empty());
    }

    void removedScriptKeepsTheEarlierScheduleCaptionAndProgramme()
    {
        Window w({{"Short Script.txt", "LAPDISTANCE = 15\r\n"}, {"IRTL1 Gone Script.txt", "LAPDISTANCE = 10\r\n"}});
        // Choosing a 15 m script first makes the kept schedule, caption and programme recognisable
        // after the failed choice.
        w.Choose("Short Script");
        w.Folder.Remove("IRTL1 Gone Script.txt");
        w.Choose("IRTL1 Gone Script");
        TForm1& f = *w.Form;
        // Only one error box is shown, and the missing file's entry stays in the list once.
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].IconKind, msgbox::Icon::Error);
        QVERIFY2(msgbox::History()[0].Text.startsWith("File not found"), qPrintable(msgbox::History()[0].Text));
        // Classification and defaults happened; the rest kept its values.
        QVERIFY(f.ScriptIsIRTL1);
        // The defaults are restored before the read fails, so the distance is 20 while the lap
        // time, caption and programme still hold the 15 m values.
        QCOMPARE(f.Settings.LapDistance, 20.0f);
        QCOMPARE(f.Schedule.LapTime[1], 6.75f);
        QCOMPARE(f.windowTitle(), QString("Korvalindesset  15 metres   Version 4.0"));
        QCOMPARE(Steps(f.Programme, 2), QString("R15 _0"));
        QCOMPARE(w.Entries().count("IRTL1 Gone Script"), 1);
    }

    // A script copied from a Windows machine keeps its Windows-1252 name
    // bytes: it is listed, traced and read when chosen. The trace holds
    // every name in UTF-8, whatever bytes it has on disk.
    void windows1252NamesAreListedAndRead()
    {
#if defined(Q_OS_UNIX)
        testsupport::QuietPlatform();
        Window w({});
        // The name is built as raw bytes and written with std::ofstream, so its Windows-1252 é
        // byte reaches the disk without going through QString encoding.
        const QByteArray raw = QFile::encodeName(w.Folder.Path()) + "Caf\xE9 Script.txt";
        {
            std::ofstream out(raw.constData(), std::ios::binary);
            out << "Short hall\r\nLAPDISTANCE = 15\r\n";
        }
        // A UTF-8 name stays as it is.
        w.Folder.Write(QString::fromUtf8("Cr\u00e8me Script.txt"), "Cream\r\nLAPDISTANCE = 18\r\n");
        // The files are added after start-up, so the list is filled again here to include them.
        w.Form->InitialiseScriptCombo();
        QVERIFY(w.Entries().contains(QString::fromUtf8("Cr\u00e8me Script")));
        QVERIFY(w.Log().contains("\r\nCr\xC3\xA8me Script.txt\r\n"));
        w.Choose(QString::fromUtf8("Cr\u00e8me Script"));
        QCOMPARE(w.Form->Settings.LapDistance, 18.0f);

        QVERIFY(w.Entries().contains(QString::fromUtf8("Caf\u00e9 Script")));
        // The name without UTF-8 encoding must still be sorted with the shown texts, before the
        // friendly names of the shipped scripts.
        QVERIFY(w.Entries().indexOf(QString::fromUtf8("Caf\u00e9 Script")) <
                w.Entries().indexOf("Intermittent recovery test, level 1"));
        // The é is traced as its UTF-8 bytes C3 A9 although its byte on disk is E9.
        QVERIFY(w.Log().contains("\r\nCaf\xC3\xA9 Script.txt\r\n"));
        w.Choose(QString::fromUtf8("Caf\u00e9 Script"));
        QVERIFY(msgbox::History().empty());
        QCOMPARE(w.Form->Settings.LapDistance, 15.0f);
        QCOMPARE(w.Form->windowTitle(), QString("Korvalindesset  15 metres   Version 4.0"));
        QVERIFY(w.Log().contains("----LAPDISTANCE = 15----"));
#else
        QSKIP("file names are text on this system");
#endif
    }

    void badRepeatValueStopsTheProgrammeThere()
    {
        Window w({{"Units Script.txt", "START 5\r\nREPEAT 2 RUN 2 REST 10s\r\nSTART 9\r\n"}});
        w.Choose("Units Script");
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        // The text of the conversion error becomes the message box text as it is.
        QCOMPARE(msgbox::History()[0].Text, QString("'10s' is not a valid integer value"));
        // The steps read before the failure stay (P0 as in the reader test), START 9 is never
        // read, and the caption keeps the default 20 m.
        QCOMPARE(Steps(w.Form->Programme, 4), QString("S5 R2 P0 _0"));
        QCOMPARE(w.Form->windowTitle(), QString("Korvalindesset  20 metres   Version 4.0"));
    }

    void scriptWithAZeroSpeedIsListedReadAndWarnedAbout()
    {
        Window w({{"Broken Script.txt", "Broken speeds\r\nSTAGE3SPEED = 0\r\n"}});
        w.Choose("Broken Script");
        TForm1& f = *w.Form;
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        const msgbox::Shown& shown = msgbox::History()[0];
        QCOMPARE(shown.Title, QString("Warning"));
        QVERIFY2(shown.Text.startsWith("The script \"Broken Script\" cannot be run: stage 3 has no lap time (speed 0 "
                                       "km/h, lap distance 20 metres)."),
                 qPrintable(shown.Text));
        // Read as written, still chosen.
        QCOMPARE(f.Settings.StageSpeed[3], 0.0f);
        // A speed of 0 gives an infinite lap time rather than an error, so the script stays
        // chosen, with only a warning shown.
        QVERIFY(std::isinf(f.Schedule.LapTime[3]));
        QCOMPARE(f.ScriptFileCombo->currentText(), QString("Broken Script"));
        QCOMPARE(f.windowTitle(), QString("Korvalindesset  20 metres   Version 4.0"));
    }
};

QTEST_MAIN(TestScriptCombo)
#include "test_script_combo.moc"
