// The voice's decisions in frames: which clip follows which sound, on which
// frame, and which clips are left out because they would not end 100 ms
// before the next beep.

#include "run/voice_schedule.h"

#include <QTest>
#include <map>

namespace {

constexpr int Rate = 44100;
constexpr std::int64_t Clearance = 4410;  // 100 ms
constexpr std::int64_t StageBeep = 30429; // the stage beep's file, 0.69 s
constexpr std::int64_t LapBeep = 19845;   // the lap beep's file, 0.45 s

// Clip lengths as the shipped clips have them, roughly; "Voice Level 9.wav"
// cannot be read.
std::int64_t ClipFrames(const std::string& name)
{
    static const std::map<std::string, std::int64_t> lengths = {
        {"Voice Level 2.wav", 30000}, {"Voice Level 5.wav", 31000},   {"Voice Level 12.wav", 36000},
        {"Voice Rest.wav", 25000},    {"Voice Get Ready.wav", 35000}, {"Voice Go.wav", 20000},
    };
    const auto it = lengths.find(name);
    return it == lengths.end() ? -1 : it->second;
}

VoiceSchedule Voice(bool levels, bool breaks)
{
    return VoiceSchedule({levels, breaks}, Rate, ClipFrames);
}

using Clips = std::vector<SpokenClip>;

} // namespace

Q_DECLARE_METATYPE(Clips)

class TestVoiceSchedule : public QObject {
    Q_OBJECT
private slots:
    // A pause empties the voice channel: a level whose clip had not begun
    // is said at the signal to run that resumes, one already begun is not.
    void aLevelWithdrawnBeforeItBeganIsSaidAtTheResume_data()
    {
        QTest::addColumn<qint64>("pausedAt");
        QTest::addColumn<bool>("saidAgain");
        QTest::newRow("paused before the clip") << qint64(999) << true;
        QTest::newRow("paused as it begins") << qint64(1000) << false;
        QTest::newRow("paused while it plays") << qint64(5000) << false;
    }
    void aLevelWithdrawnBeforeItBeganIsSaidAtTheResume()
    {
        QFETCH(qint64, pausedAt);
        QFETCH(bool, saidAgain);
        VoiceSchedule voice = Voice(true, false);
        QCOMPARE(voice.AtRunSignal(2, false, LapBeep, 400000).size(), std::size_t(1));
        const Clips level = voice.AtStageBeep(5, StageBeep, 400000);
        QCOMPARE(level.size(), std::size_t(1));
        voice.Handed(level[0].FileName, 1000);
        voice.Withdrawn(pausedAt);
        const Clips resumed = voice.AtRunSignal(5, false, LapBeep, 400000);
        const Clips levelAgain = {{"Voice Level 5.wav", LapBeep}};
        QCOMPARE(resumed == levelAgain, saidAgain);
        QCOMPARE(resumed.empty(), !saidAgain);
        // Said once more at the most: a second pause before anything was
        // handed changes nothing.
        voice.Withdrawn(pausedAt);
        QVERIFY(voice.AtRunSignal(5, false, LapBeep, 400000).empty());
    }

    void clipNames()
    {
        QCOMPARE(VoiceClipName(VoiceCue::Level, 7), std::string("Voice Level 7.wav"));
        QCOMPARE(VoiceClipName(VoiceCue::GetReady), std::string("Voice Get Ready.wav"));
        const auto all = AllVoiceClipNames();
        QCOMPARE(all.size(), std::size_t(27));
        QCOMPARE(all.front(), std::string("Voice Level 1.wav"));
        QCOMPARE(all[23], std::string("Voice Go.wav"));
        QCOMPARE(all.back(), std::string("Voice Count 1.wav"));
    }

    // "Level N" after the stage beep: on the frame the beep's sound ends,
    // and only when it ends 100 ms before the next lap's beep.
    void levelAfterTheStageBeep_data()
    {
        QTest::addColumn<bool>("levels");
        QTest::addColumn<int>("stage");
        QTest::addColumn<qint64>("lapFrames");
        QTest::addColumn<Clips>("said");
        const qint64 nineSeconds = 9 * Rate;
        QTest::newRow("a 9 s lap") << true << 2 << nineSeconds << Clips{{"Voice Level 2.wav", StageBeep}};
        QTest::newRow("ends exactly 100 ms before the beep")
            << true << 5 << qint64(StageBeep + 31000 + Clearance) << Clips{{"Voice Level 5.wav", StageBeep}};
        QTest::newRow("one frame too long") << true << 5 << qint64(StageBeep + 31000 + Clearance - 1) << Clips{};
        QTest::newRow("a lap shorter than the stage beep") << true << 12 << qint64(20000) << Clips{};
        QTest::newRow("levels not spoken") << false << 2 << nineSeconds << Clips{};
        QTest::newRow("a clip that cannot be read") << true << 9 << nineSeconds << Clips{};
    }
    void levelAfterTheStageBeep()
    {
        QFETCH(bool, levels);
        QFETCH(int, stage);
        QFETCH(qint64, lapFrames);
        QFETCH(Clips, said);
        VoiceSchedule voice = Voice(levels, true);
        QCOMPARE(voice.AtStageBeep(stage, StageBeep, lapFrames), said);
    }

    // The signal to run: the start level at Start; after a rest "Go", and
    // the level only when the rest's programme moved to a stage not said yet.
    void afterTheSignalToRun_data()
    {
        QTest::addColumn<bool>("levels");
        QTest::addColumn<bool>("breaks");
        QTest::addColumn<int>("announced"); // stage said by a stage beep before; 0: none
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("afterRest");
        QTest::addColumn<qint64>("lapFrames");
        QTest::addColumn<Clips>("said");
        const qint64 lap = 7 * Rate;
        QTest::newRow("Start") << true << false << 0 << 2 << false << lap << Clips{{"Voice Level 2.wav", LapBeep}};
        QTest::newRow("Start, levels not spoken") << false << true << 0 << 2 << false << lap << Clips{};
        QTest::newRow("a rest ends on a new stage")
            << true << true << 2 << 5 << true << lap
            << Clips{{"Voice Go.wav", LapBeep}, {"Voice Level 5.wav", LapBeep + 20000}};
        QTest::newRow("a rest ends on the same stage")
            << true << true << 5 << 5 << true << lap << Clips{{"Voice Go.wav", LapBeep}};
        QTest::newRow("rests not spoken") << true << false << 5 << 5 << true << lap << Clips{};
        QTest::newRow("the level left out, Go said")
            << true << true << 2 << 5 << true << qint64(LapBeep + 20000 + 31000 + Clearance - 1)
            << Clips{{"Voice Go.wav", LapBeep}};
    }
    void afterTheSignalToRun()
    {
        QFETCH(bool, levels);
        QFETCH(bool, breaks);
        QFETCH(int, announced);
        QFETCH(int, stage);
        QFETCH(bool, afterRest);
        QFETCH(qint64, lapFrames);
        QFETCH(Clips, said);
        VoiceSchedule voice = Voice(levels, breaks);
        if (announced > 0)
            voice.AtStageBeep(announced, StageBeep, 9 * Rate);
        QCOMPARE(voice.AtRunSignal(stage, afterRest, LapBeep, lapFrames), said);
    }

    // A new run announces its start stage again.
    void aNewRunSaysItsStageAgain()
    {
        VoiceSchedule voice = Voice(true, false);
        QCOMPARE(voice.AtRunSignal(2, false, LapBeep, 9 * Rate).size(), std::size_t(1));
        QCOMPARE(voice.AtRunSignal(2, true, LapBeep, 9 * Rate).size(), std::size_t(0));
        voice.Reset();
        QCOMPARE(voice.AtRunSignal(2, false, LapBeep, 9 * Rate).size(), std::size_t(1));
    }

    // "Rest" after the beep that begins the rest, "Get ready" 0.3 s after the
    // exit cue's moment; each only when it ends 100 ms before the rest ends.
    void aroundARest_data()
    {
        QTest::addColumn<bool>("breaks");
        QTest::addColumn<bool>("exitCue");
        QTest::addColumn<qint64>("restFrames"); // from the beep, or left from the exit cue
        QTest::addColumn<Clips>("said");
        const qint64 delay = 13230; // 0.3 s
        QTest::newRow("a 10 s rest begins") << true << false << qint64(10 * Rate) << Clips{{"Voice Rest.wav", LapBeep}};
        QTest::newRow("a 1 s rest is too short for it") << true << false << qint64(Rate) << Clips{};
        QTest::newRow("rests not spoken") << false << false << qint64(10 * Rate) << Clips{};
        QTest::newRow("the exit cue, 2.5 s left")
            << true << true << qint64(110250) << Clips{{"Voice Get Ready.wav", delay}};
        QTest::newRow("too little left") << true << true << qint64(delay + 35000 + Clearance - 1) << Clips{};
    }
    void aroundARest()
    {
        QFETCH(bool, breaks);
        QFETCH(bool, exitCue);
        QFETCH(qint64, restFrames);
        QFETCH(Clips, said);
        VoiceSchedule voice = Voice(true, breaks);
        QCOMPARE(exitCue ? voice.AtExitCue(restFrames) : voice.AtRestBegin(LapBeep, restFrames), said);
    }
};

QTEST_GUILESS_MAIN(TestVoiceSchedule)
#include "test_voice_schedule.moc"
