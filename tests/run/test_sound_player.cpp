// The sound players: what the real player accepts and refuses to open, that
// playing returns at once with or without a sound server, and the recording
// fake that the window tests use.

#include "platform/errors.h"
#include "platform/sound_player.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QByteArray ReadAsset(const QString& name)
{
    QFile file(QString(KV_ASSETS_DIR) + "/" + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return file.fileName();
}

}  // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    // Files the real player refuses to open, each with a clear reason.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("says");
        const QByteArray beep = ReadAsset("Beep.wav");
        QByteArray compressed = beep;
        compressed[20] = 2;  // ADPCM
        QTest::newRow("text") << QByteArray("hello") << "no RIFF WAVE header";
        QTest::newRow("header only") << beep.left(36) << "no sound data";
        QTest::newRow("compressed") << compressed << "compressed audio";
        QTest::newRow("empty") << QByteArray() << "no RIFF WAVE header";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, says);
        QTemporaryDir dir;
        std::unique_ptr<SoundPlayer> player(CreateSoundPlayer(nullptr));
        try {
            player->Open(Write(dir, "bad.wav", data));
            QFAIL("opened");
        } catch (const IoError& e) {
            QVERIFY2(QString::fromStdString(e.Text()).contains(says), e.what());
            QVERIFY(QString::fromStdString(e.Path()).endsWith("bad.wav"));
        }
    }

    void aMissingFile()
    {
        std::unique_ptr<SoundPlayer> player(CreateSoundPlayer(nullptr));
        QVERIFY_THROWS_EXCEPTION(IoError, player->Open("/nonexistent/beep.wav"));
    }

    // The run asks for "beep.wav"; the folder holds "Beep.wav".
    void namesMatchWhateverTheirCase()
    {
        QTemporaryDir dir;
        Write(dir, "Beep.wav", ReadAsset("Beep.wav"));
        std::unique_ptr<SoundPlayer> player(CreateSoundPlayer(nullptr));
        player->Open(dir.filePath("beep.wav"));
    }

    // Every shipped sound opens, and playing returns at once whether or not a
    // sound server is there; playing many times in a row stays well-behaved.
    void theShippedSoundsOpenAndPlay()
    {
        std::unique_ptr<SoundPlayer> player(CreateSoundPlayer(nullptr));
        for (const char* name : {"Beep.wav", "Beep3.wav", "EnterRestTavrin2.wav", "ExitRestTavrin.wav"}) {
            player->Open(QString(KV_ASSETS_DIR) + "/" + name);
            player->Play();
        }
        for (int i = 0; i < 20; ++i) {
            player->Open(QString(KV_ASSETS_DIR) + "/Beep.wav");
            player->Play();
            QTest::qWait(5);
        }
        FallbackTone();
        QTest::qWait(50);
    }

    // The fake records what was opened and played, on which channel, and the
    // tones; it fails the names it is told to.
    void theRecordingFake()
    {
        SoundRecorder recorder;
        std::unique_ptr<SoundPlayer> a(CreateSoundPlayer(nullptr));
        std::unique_ptr<SoundPlayer> b(CreateSoundPlayer(nullptr));
        a->setObjectName("MediaPlayer1");
        b->setObjectName("MediaPlayer2");
        recorder.FailOpen = {"missing.wav"};
        a->Open("/p/beep.wav");
        QVERIFY(a->Play());
        b->Open("/p/cue.wav");
        QVERIFY(b->Play());
        QVERIFY_THROWS_EXCEPTION(IoError, a->Open("/p/MISSING.wav"));
        QVERIFY(!a->Play());
        recorder.PlayStarts = false;
        a->Open("/p/beep3.wav");
        QVERIFY(!a->Play());
        FallbackTone();
        QCOMPARE(recorder.Played("MediaPlayer1"), (QStringList{"beep.wav", "beep3.wav"}));
        QCOMPARE(recorder.Played("MediaPlayer2"), QStringList{"cue.wav"});
        QCOMPARE(recorder.ToneCount(), 1);
        QCOMPARE(recorder.Events.size(), std::size_t(8));
        QCOMPARE(recorder.Events[4].What, SoundEvent::Opened);
        QCOMPARE(recorder.Events[4].Path, QString("/p/MISSING.wav"));
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
