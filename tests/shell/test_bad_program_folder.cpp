// The real start-up, in a real event loop, with bad files in the program
// folder: pipes as a players file, a script, a rest clip and a glyph, a
// link to a device as a players file, a huge sparse script. Start-up must
// go on and each file is refused with a message naming it. A reader that
// blocked on a pipe would hang here and fail by the test's time limit.

#include "platform/clock.h"
#include "shell/main_window.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "widgets/clip_player.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

bool MakeFifo(const QString& path)
{
#ifdef Q_OS_UNIX
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

QStringList BoxTexts()
{
    QStringList texts;
    for (const msgbox::Shown& shown : msgbox::History())
        texts << shown.Text;
    return texts;
}

bool AnyBoxNames(const QString& text, const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    for (const QString& box : BoxTexts())
        if (box.contains(text) && box.contains(native))
            return true;
    return false;
}

} // namespace

class TestBadProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void startUpGoesOnPastBadFiles()
    {
        testsupport::ProgramFolder folder;
        testsupport::ManualClock clock(3579545);
        folder.Write("TigersPlayers.txt", testsupport::PlayersFile("Tigers", {"Ann Smith, 7, 52"}));
        if (!MakeFifo(folder.File("AAA FifoPlayers.txt")) || !MakeFifo(folder.File("Fifo Script.txt")) ||
            !MakeFifo(folder.File("Rest Animation Left.avi")) || !MakeFifo(folder.File("ButtonRunnerBlack.bmp")))
            QSKIP("no named pipes here");
        const bool zeroLinked = QFile::link("/dev/zero", folder.File("AAB ZeroPlayers.txt"));
        {
            QFile huge(folder.File("Huge Script.txt"));
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(2LL * 1024 * 1024 * 1024));
        }

        ApplicationWindows windows = CreateApplicationWindows();
        std::unique_ptr<TForm1> form(windows.Form1);
        TForm1& f = *form;
        f.show();
        QTRY_COMPARE_WITH_TIMEOUT(f.windowTitle(), QString("Korvalindesset  20 metres   Version 4.0"), 20000);

        QVERIFY(AnyBoxNames("(a named pipe)", folder.File("AAA FifoPlayers.txt")));
        QVERIFY(AnyBoxNames("(a named pipe)", folder.File("Rest Animation Left.avi")));
        QVERIFY(AnyBoxNames("(a named pipe)", folder.File("ButtonRunnerBlack.bmp")));
        QVERIFY(f.TeamCombo->findText("AAA Fifo") >= 0);
        if (zeroLinked)
            QVERIFY(f.TeamCombo->findText("AAB Zero") >= 0);

        // The other files still work: the team, the other clip, the list.
        const int tigers = f.TeamCombo->findText("Tigers");
        f.TeamCombo->setCurrentIndex(tigers);
        emit f.TeamCombo->activated(tigers);
        QTRY_COMPARE(f.PlayerButtons[0]->text(), QString("Ann Smith"));
        QVERIFY(f.AnimateRight->FrameCount() > 0);

        // Choosing the bad scripts: refused by name (and size), the program
        // goes on.
        msgbox::ClearHistory();
        for (const QString& script : {QString("Fifo Script"), QString("Huge Script")}) {
            const int index = f.ScriptFileCombo->findData(script);
            QVERIFY(index >= 0);
            f.ScriptFileCombo->setCurrentIndex(index);
            emit f.ScriptFileCombo->activated(index);
        }
        QVERIFY(AnyBoxNames("(a named pipe)", folder.File("Fifo Script.txt")));
        QVERIFY(AnyBoxNames("too large to be read (2.0 GB", folder.File("Huge Script.txt")));

        // A team linked to a device is refused as a link, without reading.
        if (zeroLinked) {
            const int zero = f.TeamCombo->findText("AAB Zero");
            f.TeamCombo->setCurrentIndex(zero);
            emit f.TeamCombo->activated(zero);
            QVERIFY(AnyBoxNames("link to another file", folder.File("AAB ZeroPlayers.txt")));
        }
        QVERIFY(f.isVisible());
        f.FormClose();
    }
};

QTEST_MAIN(TestBadProgramFolder)
#include "test_bad_program_folder.moc"
