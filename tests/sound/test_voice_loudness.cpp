// The shipped voice clips are heard over the beeps: each clip's integrated
// loudness (ITU-R BS.1770 / EBU R 128, the meter the clip maker uses) within
// 3 dB of the lap beep's, and the clips within a few dB of one another. The
// meter itself is checked first against the standard's reference tone and
// its gates.

#include "run/voice_schedule.h"
#include "sound/sound_decoder.h"

#include "../../tools/voice/loudness_meter.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Rate = 44100; // the shipped sounds' own rate: nothing is resampled

std::vector<float> Sine(double hz, double peakDb, double seconds, int rate = 48000)
{
    std::vector<float> samples(std::size_t(seconds * rate));
    const double amplitude = std::pow(10.0, peakDb / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * double(i) / rate));
    return samples;
}

double ShippedLoudness(const std::string& name)
{
    const SoundClipPtr clip =
        sound_decoder::DecodeFile(QString(KV_ASSETS_DIR) + "/" + QString::fromStdString(name), SoundFormat{Rate, 1});
    return loudness::IntegratedLufs(clip->Samples, Rate);
}

} // namespace

class TestVoiceLoudness : public QObject {
    Q_OBJECT
private slots:
    // A 997 Hz sine of 0 dBFS reads -3.01 LUFS at any rate; a quiet second
    // after a loud one is gated out relatively, silence absolutely.
    void theMeterReadsTheReferenceTone_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("peakDb");
        QTest::addColumn<double>("lufs");
        QTest::newRow("48 kHz, full scale") << 48000 << 0.0 << -3.01;
        QTest::newRow("44.1 kHz, -20 dBFS") << 44100 << -20.0 << -23.01;
        QTest::newRow("a clip shorter than a block") << 48000 << -10.0 << -13.01;
    }
    void theMeterReadsTheReferenceTone()
    {
        QFETCH(int, rate);
        QFETCH(double, peakDb);
        QFETCH(double, lufs);
        const double seconds = QByteArray(QTest::currentDataTag()).startsWith("a clip") ? 0.25 : 5.0;
        const double measured = loudness::IntegratedLufs(Sine(997, peakDb, seconds, rate), rate);
        QVERIFY2(std::abs(measured - lufs) < 0.05, qPrintable(QString::number(measured)));
    }
    void theMeterGates()
    {
        std::vector<float> loudThenQuiet = Sine(997, -10.0, 4.0);
        const std::vector<float> quiet = Sine(997, -40.0, 4.0);
        loudThenQuiet.insert(loudThenQuiet.end(), quiet.begin(), quiet.end());
        const std::vector<float> silence(48000 * 4, 0.0f);
        loudThenQuiet.insert(loudThenQuiet.end(), silence.begin(), silence.end());
        // Only the loud part counts (a block straddling the change adds a
        // little less than its share).
        const double measured = loudness::IntegratedLufs(loudThenQuiet, 48000);
        QVERIFY2(std::abs(measured - -13.01) < 0.3, qPrintable(QString::number(measured)));
        QVERIFY(std::isinf(loudness::IntegratedLufs(silence, 48000)));
        QVERIFY(std::isinf(loudness::IntegratedLufs({}, 48000)));
    }

    // Every clip the voice says, as shipped, against the lap beep.
    void everyClipIsAsLoudAsTheBeep()
    {
        const double beep = ShippedLoudness("Beep.wav");
        double softest = 0.0;
        double loudest = -100.0;
        for (const std::string& name : AllVoiceClipNames()) {
            const double clip = ShippedLoudness(name);
            QVERIFY2(std::abs(clip - beep) <= 3.0, qPrintable(QString("%1: %2 LUFS, the beep %3 LUFS")
                                                                  .arg(QString::fromStdString(name))
                                                                  .arg(clip, 0, 'f', 2)
                                                                  .arg(beep, 0, 'f', 2)));
            softest = std::min(softest, clip);
            loudest = std::max(loudest, clip);
        }
        QVERIFY2(loudest - softest <= 3.0, qPrintable(QString("%1 to %2 LUFS").arg(softest).arg(loudest)));
    }
};

QTEST_GUILESS_MAIN(TestVoiceLoudness)
#include "test_voice_loudness.moc"
