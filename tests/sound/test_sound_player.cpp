// The sound channels of the real output: every sound is read once and kept,
// a refused one is refused with its reason at start-up and whenever it is
// played, nothing blocks with or without a sound server; and the recording
// fake that the window tests use.

#include "platform/errors.h"
#include "shell/main_window.h"
#include "sound/sound_player.h"
#include "support/file_bytes.h"
#include "support/program_folder.h"
#include "support/sound_recorder.h"
#include "support/wave_bytes.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using testsupport::ShippedSound;

namespace {

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    WriteBytes(dir.filePath(name), data);
    return dir.filePath(name);
}

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    // A refused sound gives its reason when it is loaded and again whenever a
    // channel opens it; a missing one says so.
    void refusedSoundsSayWhy()
    {
        QTemporaryDir dir;
        Write(dir, "Cut.wav", ShippedSound("Beep.wav").chopped(100));
        Write(dir, "Good.wav", ShippedSound("Beep.wav"));
        const QStringList errors = LoadSounds(dir.path() + "/", {"Cut.wav", "Good.wav", "Gone.wav"});
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].contains("cut short") && errors[0].contains("Cut.wav"), qPrintable(errors[0]));
        QVERIFY2(errors[1].contains("Sound file not found") && errors[1].contains("Gone.wav"), qPrintable(errors[1]));

        std::unique_ptr<SoundPlayer> player(CreateSoundPlayer(nullptr));
        QVERIFY_THROWS_EXCEPTION(IoError, player->Open(dir.filePath("Cut.wav")));
        QVERIFY(!player->Play());
        QVERIFY(!player->HandAhead(dir.filePath("Cut.wav"), 0));
        player->Open(dir.filePath("good.wav")); // the run asks in lower case
    }

    // Once read, a sound stays as it was: a file damaged, replaced or
    // removed on disk changes nothing until the next start.
    void aSoundIsReadOnce()
    {
        QTemporaryDir dir;
        const QString path = Write(dir, "Beep.wav", ShippedSound("Beep.wav"));
        QVERIFY(LoadSounds(dir.path() + "/", {"Beep.wav"}).isEmpty());
        Write(dir, "Beep.wav", ShippedSound("Beep.wav").left(60));
        std::unique_ptr<SoundPlayer> player(CreateSoundPlayer(nullptr));
        player->Open(path);
        QFile::remove(path);
        player->Open(dir.filePath("beep.wav"));
    }

    // Playing, handing ahead and withdrawing return at once whether or not a
    // sound server is there, many times in a row.
    void playingNeverWaits()
    {
        std::unique_ptr<SoundPlayer> beeps(CreateSoundPlayer(nullptr));
        std::unique_ptr<SoundPlayer> voice(CreateSoundPlayer(nullptr));
        const QString assets = QString(KV_ASSETS_DIR) + "/";
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 50; ++i) {
            beeps->Open(assets + "Beep.wav");
            beeps->Play();
            voice->Open(assets + "EnterRestTavrin2.wav");
            voice->Play();
            beeps->HandAhead(assets + "Beep3.wav", 0);
            beeps->Withdraw();
            FallbackTone();
        }
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QTest::qWait(50);
    }

    // A damaged sound is reported at start-up, and the program starts.
    void aDamagedSoundIsReportedAtStartUp()
    {
        testsupport::ProgramFolder folder;
        testsupport::QuietPlatform();
        folder.Write("Beep3.wav", ShippedSound("Beep3.wav").chopped(100));
        std::unique_ptr<TForm1> form(CreateApplicationWindows().Form1);
        form->FormActivate();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        const msgbox::Shown& box = msgbox::History()[0];
        QCOMPARE(box.Title, QString("Error"));
        QVERIFY2(box.Text.contains("Beep3.wav") && box.Text.contains("cut short") && box.Text.contains("plain tone"),
                 qPrintable(box.Text));
        QVERIFY(form->windowTitle().startsWith("Korvalindesset  20 metres"));
    }

    // The fake records what was opened, played and handed ahead, on which
    // channel, and the tones; it fails the names it is told to. A sound
    // handed ahead is taken by its moment, whatever it is.
    void theRecordingFake()
    {
        SoundRecorder recorder;
        std::unique_ptr<SoundPlayer> a(CreateSoundPlayer(nullptr));
        std::unique_ptr<SoundPlayer> b(CreateSoundPlayer(nullptr));
        a->setObjectName("MediaPlayer1");
        b->setObjectName("MediaPlayer2");
        recorder.FailOpen = {"missing.wav"};
        QCOMPARE(LoadSounds("/p/", {"beep.wav", "Missing.wav"}).size(), 1);
        a->Open("/p/beep.wav");
        QVERIFY(a->Play());
        b->Open("/p/cue.wav");
        QVERIFY(b->Play());
        QVERIFY_THROWS_EXCEPTION(IoError, a->Open("/p/MISSING.wav"));
        QVERIFY(!a->Play());
        QVERIFY(a->HandAhead("/p/beep3.wav", 42));
        QVERIFY(!a->TakeHandedAhead(41));
        QVERIFY(a->TakeHandedAhead(42));
        QVERIFY(!a->TakeHandedAhead(42));
        QVERIFY(a->HandAhead("/p/beep.wav", 43));
        a->Withdraw();
        QVERIFY(!a->TakeHandedAhead(43));
        QVERIFY(!a->HandAhead("/p/missing.wav", 44));
        recorder.PlayStarts = false;
        a->Open("/p/beep3.wav");
        QVERIFY(!a->Play());
        FallbackTone();
        QCOMPARE(recorder.Played("MediaPlayer1"), (QStringList{"beep.wav", "beep3.wav", "beep3.wav"}));
        QCOMPARE(recorder.Played("MediaPlayer2"), QStringList{"cue.wav"});
        QCOMPARE(recorder.ToneCount(), 1);
        const auto handed = recorder.Of(SoundEvent::HandedAhead, "MediaPlayer1");
        QCOMPARE(handed.size(), std::size_t(2));
        QCOMPARE(handed[0].Ticks, std::int64_t(42));
        QCOMPARE(recorder.Of(SoundEvent::Withdrawn, "MediaPlayer1").size(), std::size_t(1));
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
