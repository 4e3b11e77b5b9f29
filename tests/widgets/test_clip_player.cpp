// The clip player: reading uncompressed AVI clips (the shipped rest clips and
// small clips made here), playing once, stopping, and refusing damaged or
// unsupported clips with a clear error, never a crash.

#include "platform/errors.h"
#include "support/file_bytes.h"
#include "support/wave_bytes.h"
#include "widgets/clip_player.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray U16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Chunk(const QByteArray& id, const QByteArray& data)
{
    QByteArray out = id + U32(quint32(data.size())) + data;
    if (data.size() % 2)
        out += '\0';
    return out;
}
QByteArray List(const QByteArray& type, const QByteArray& payload)
{
    return Chunk("LIST", type + payload);
}

struct ClipLayout {
    int Width = 3;
    int Height = 2;
    int Fps = 10;
    int Bits = 24;
    QByteArray Compression = U32(0);
};

// A clip whose frame k is filled with the grey level 40 k, except that the
// top-left pixel is red, so the row order shows.
QByteArray MakeClip(int frames, const ClipLayout& clip = {})
{
    const int stride = (3 * clip.Width + 3) / 4 * 4;
    const int frameBytes = stride * clip.Height;
    QByteArray avih = U32(quint32(1000000 / clip.Fps)) + U32(0) + U32(0) + U32(0x10) + U32(quint32(frames)) + U32(0) +
                      U32(1) + U32(quint32(frameBytes)) + U32(quint32(clip.Width)) + U32(quint32(clip.Height)) +
                      QByteArray(16, '\0');
    QByteArray strh = QByteArray("vids") + "DIB " + U32(0) + U16(0) + U16(0) + U32(0) + U32(1) +
                      U32(quint32(clip.Fps)) + U32(0) + U32(quint32(frames)) + U32(quint32(frameBytes)) +
                      U32(0xFFFFFFFF) + U32(0) + QByteArray(8, '\0');
    QByteArray strf = U32(40) + U32(quint32(clip.Width)) + U32(quint32(clip.Height)) + U16(1) +
                      U16(quint16(clip.Bits)) + clip.Compression + U32(quint32(frameBytes)) + QByteArray(16, '\0');
    QByteArray hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    QByteArray movi;
    for (int k = 0; k < frames; ++k) {
        QByteArray pixels(frameBytes, char(40 * k));
        // Bottom-up rows: the top row is the last in the data; blue, green, red.
        const int top = (clip.Height - 1) * stride;
        pixels[top + 0] = 0;
        pixels[top + 1] = 0;
        pixels[top + 2] = char(255);
        movi += Chunk("00db", pixels);
    }
    return Chunk("RIFF", "AVI " + hdrl + List("movi", movi));
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    WriteBytes(dir.filePath(name), data);
    return dir.filePath(name);
}

// Loading either works or throws IoError; anything else fails the test.
bool LoadsOrRefuses(ClipPlayer& clip, const QString& path, QString* error = nullptr)
{
    try {
        clip.SetFileName(path);
        return true;
    } catch (const IoError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

} // namespace

class TestClipPlayer : public QObject {
    Q_OBJECT
private slots:
    // The shipped rest clips: 105 x 120, several frames, played once to the
    // end and then stopped; stopping shows the stop frame.
    void theShippedClips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("left") << "Rest Animation Left.avi";
        QTest::newRow("right") << "Rest Animation Right.avi";
    }
    void theShippedClips()
    {
        QFETCH(QString, name);
        ClipPlayer clip;
        clip.SetFileName(QString(KV_ASSETS_DIR) + "/" + name);
        QVERIFY(clip.FrameCount() > 1);
        QCOMPARE(clip.Frame(0).size(), QSize(105, 120));
        QVERIFY(clip.Frame(0) != clip.Frame(1));
        clip.SetActive(true);
        QVERIFY(clip.Active());
        QCOMPARE(clip.CurrentFrame(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!clip.Active(), 10000);
        QCOMPARE(clip.CurrentFrame(), clip.FrameCount() - 1);
        clip.SetActive(false);
        QCOMPARE(clip.CurrentFrame(), 0);
    }

    // Pixels come out in their colours, top row first.
    void framesAreReadRightSideUp()
    {
        QTemporaryDir dir;
        ClipPlayer clip;
        clip.SetFileName(Write(dir, "small.avi", MakeClip(3)));
        QCOMPARE(clip.FrameCount(), 3);
        const QImage frame = clip.Frame(2);
        QCOMPARE(frame.size(), QSize(3, 2));
        QCOMPARE(frame.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(frame.pixel(2, 1), qRgb(80, 80, 80));
        QVERIFY(clip.Frame(3).isNull());
    }

    // Unsupported or missing clips: a clear error, and the player shows nothing.
    void refusedClips_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("says");
        ClipLayout compressed;
        compressed.Compression = "MJPG";
        ClipLayout eightBit;
        eightBit.Bits = 8;
        ClipLayout huge;
        huge.Width = 100000;
        QTest::newRow("not a clip") << QByteArray("just some text, not a clip") << "not a RIFF AVI file";
        QTest::newRow("compressed") << MakeClip(2, compressed) << "compressed";
        QTest::newRow("8-bit frames") << MakeClip(2, eightBit) << "24-bit";
        QTest::newRow("impossible size") << MakeClip(0, huge) << "picture size";
        QTest::newRow("no frames") << MakeClip(0) << "no frames";
        QTest::newRow("empty file") << QByteArray() << "not a RIFF AVI file";
    }
    void refusedClips()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, says);
        QTemporaryDir dir;
        ClipPlayer clip;
        QString error;
        QVERIFY(!LoadsOrRefuses(clip, Write(dir, "bad.avi", data), &error));
        QVERIFY2(error.contains(says), qPrintable(error));
        QVERIFY(error.contains("bad.avi"));
        QCOMPARE(clip.FrameCount(), 0);
        clip.SetActive(true);
        QVERIFY(!clip.Active());
    }

    void aMissingClip()
    {
        ClipPlayer clip;
        QString error;
        QVERIFY(!LoadsOrRefuses(clip, "/nonexistent/Rest Animation Left.avi", &error));
        QVERIFY(error.startsWith("File not found"));
    }

    // A clip cut off anywhere is refused.
    void truncatedClipsAreRefused()
    {
        QTemporaryDir dir;
        const QByteArray whole = MakeClip(4);
        ClipPlayer clip;
        for (int length = 0; length < whole.size(); ++length) {
            QString error;
            QVERIFY2(!LoadsOrRefuses(clip, Write(dir, "cut.avi", whole.left(length)), &error),
                     qPrintable(QString("cut at %1").arg(length)));
            QVERIFY(error.contains("AVI") || error.contains("clip"));
        }
        QVERIFY(LoadsOrRefuses(clip, Write(dir, "whole.avi", whole)));
    }

    // Damaged bytes anywhere in a shipped clip's headers, or in a small clip:
    // the clip is read or refused, never a crash (run under the sanitizers).
    void corruptedClipsNeverCrash()
    {
        QTemporaryDir dir;
        const QByteArray sources[] = {testsupport::ShippedSound("Rest Animation Left.avi"), MakeClip(3)};
        QRandomGenerator random(20240601);
        ClipPlayer clip;
        int refused = 0;
        for (const QByteArray& source : sources) {
            for (int round = 0; round < 300; ++round) {
                QByteArray damaged = source;
                const int changes = 1 + int(random.bounded(4));
                for (int c = 0; c < changes; ++c) {
                    // Mostly the headers and the chunk sizes near the front.
                    const int span = std::min<int>(int(damaged.size()), round % 3 == 0 ? int(damaged.size()) : 400);
                    const int at = int(random.bounded(span));
                    damaged[at] = char(random.bounded(256));
                }
                refused += !LoadsOrRefuses(clip, Write(dir, "damaged.avi", damaged));
            }
        }
        QVERIFY(refused > 0);
    }
};

QTEST_MAIN(TestClipPlayer)
#include "test_clip_player.moc"
