// The voice of a run: "Level N" handed to the voice channel for the frame
// where the stage beep ends, the rests spoken where a script asks, nothing
// said without the keywords, and what waits withdrawn by pause and stop. Last,
// the real clips on the mixer: the level starts on its frame, clear of the
// stage beep, and a withdrawn one is never heard.

#include "run_fixture.h"

#include "run/voice_schedule.h"
#include "sound/sound_decoder.h"
#include "sound/sound_mixer.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cmath>

using runtest::HandAheadThenBeep;
using runtest::Window;

namespace {

constexpr int ClipRate = 44100;

std::int64_t AssetFrames(const QString& name)
{
    return sound_decoder::DecodeFile(QString(KV_ASSETS_DIR) + "/" + name, SoundFormat{ClipRate, 1})->Frames();
}

std::int64_t FramesToTicks(std::int64_t frames)
{
    return std::llround(double(frames) * double(runtest::Frequency) / ClipRate);
}

// (clip, moment) handed to the voice channel, in order.
std::vector<std::pair<QString, std::int64_t>> Said(const Window& w)
{
    std::vector<std::pair<QString, std::int64_t>> said;
    for (const SoundEvent& event : w.Sounds.Of(SoundEvent::HandedAhead, "VoicePlayer"))
        said.emplace_back(QFileInfo(event.Path).fileName(), event.Ticks);
    return said;
}

// A copy of the standard script without its voice line, or with other lines.
QByteArray StandardScript(const QByteArray& extra, bool keepVoice)
{
    QByteArray text = ReadBytes(QString(KV_ASSETS_DIR) + "/Standard Beeptest Script.txt");
    if (!keepVoice)
        text.replace("SPEAKLEVELS = ON\r\n", "");
    return text + extra;
}

using Said_t = std::vector<std::pair<QString, std::int64_t>>;

} // namespace

class TestRunVoice : public QObject {
    Q_OBJECT
private slots:
    // The shipped standard script speaks the levels: the start level after
    // the stage beep that sounds at Start, each new level after the stage beep, on the frame
    // where that beep's sound ends.
    void theStandardScriptSaysEachLevelAfterTheStageBeep()
    {
        Window w;
        TForm1& f = *w;
        QVERIFY(f.Settings.SpeakLevels);
        w.Start();
        const std::int64_t start = f.Beeps.ReferenceTicks();
        for (int i = 0; i < 7; ++i)
            HandAheadThenBeep(w);
        const std::int64_t seventh = f.Beeps.ReferenceTicks();
        QCOMPARE(f.Run.Stage, 2);
        const Said_t expected = {
            // At Start the stage beep takes the start signal's place.
            {"Voice Level 1.wav", start + FramesToTicks(AssetFrames("Beep3.wav"))},
            {"Voice Level 2.wav", seventh + FramesToTicks(AssetFrames("Beep3.wav"))},
        };
        QCOMPARE(Said(w), expected);
        // The fixed rest cues are not touched by the levels.
        QVERIFY(w.Spoken().isEmpty());
    }

    // A script without the keyword runs as before: nothing is said.
    void aScriptWithoutTheKeywordSaysNothing()
    {
        Window w({{"Quiet Script.txt", StandardScript({}, false)}});
        w.Choose("Quiet Script");
        QVERIFY(!w->Settings.SpeakLevels);
        w.Start();
        for (int i = 0; i < 8; ++i)
            HandAheadThenBeep(w);
        QCOMPARE(w->Run.Stage, 2);
        QVERIFY(Said(w).empty());
    }

    // A level whose clip would not end 100 ms before the next beep is not
    // said: 5 m laps at 18 km/h last one second.
    void aLevelThatDoesNotFitIsNotSaid()
    {
        Window w({{"Short Script.txt", StandardScript("LAPDISTANCE = 5\r\nSTAGE2SPEED = 18\r\n", true)}});
        w.Choose("Short Script");
        w.Start();
        for (int i = 0; i < 7; ++i)
            HandAheadThenBeep(w);
        QCOMPARE(w->Run.Stage, 2);
        const Said_t said = Said(w);
        QCOMPARE(said.size(), std::size_t(1));
        QCOMPARE(said[0].first, QString("Voice Level 1.wav"));
    }

    // What the voice channel holds and has not begun is withdrawn by a pause
    // and by a stop; a level withdrawn before it began is said when the run
    // resumes; the next run says its start level again.
    void pauseAndStopWithdrawTheVoice()
    {
        Window w;
        TForm1& f = *w;
        w.Start();
        for (int i = 0; i < 7; ++i)
            HandAheadThenBeep(w);
        f.PausePlayClick();
        QCOMPARE(w.Sounds.Of(SoundEvent::Withdrawn, "VoicePlayer").size(), std::size_t(1));
        QCOMPARE(QFileInfo(w.Sounds.Of(SoundEvent::Withdrawn, "VoicePlayer")[0].Path).fileName(),
                 QString("Voice Level 2.wav"));
        f.PausePlayClick(); // resume: the level withdrawn is said now
        QCOMPARE(Said(w).size(), std::size_t(3));
        QCOMPARE(Said(w)[2].first, QString("Voice Level 2.wav"));

        for (int i = 0; i < 8; ++i)
            HandAheadThenBeep(w);
        QCOMPARE(f.Run.Stage, 3);
        f.StartGymTestClick(); // Stop
        QCOMPARE(w.Sounds.Of(SoundEvent::Withdrawn, "VoicePlayer").size(), std::size_t(2));
        w.Sounds.Clear();
        w.Start();
        QCOMPARE(Said(w).size(), std::size_t(1));
        QCOMPARE(Said(w)[0].first, QString("Voice Level 1.wav"));
    }

    // SPEAKBREAKS: "Rest" after the beep that begins the rest, "Get ready"
    // 0.3 s after the exit cue's moment, "Go" and the new level after the
    // signal to run; the fixed rest cues give way to them.
    void theRestsAreSpokenWhereTheScriptAsks()
    {
        Window w({{"Bouts Script.txt", StandardScript("SPEAKBREAKS = ON\r\n", true)}});
        w.Choose("Bouts Script");
        TForm1& f = *w;
        QVERIFY(f.Settings.SpeakBreaks);
        w.Program({{'S', 3}, {'R', 2}, {'P', 10}, {'S', 4}, {'R', 2}});
        w.Start();
        const std::int64_t start = f.Beeps.ReferenceTicks();
        HandAheadThenBeep(w);
        HandAheadThenBeep(w);
        QVERIFY(f.Run.Resting);
        const std::int64_t restBeep = f.Beeps.ReferenceTicks();
        const std::int64_t restEnd = f.Rests.EndTicks();
        w.Clock.Advance(f.Rests.ExitCueTicks() - w.Clock.Ticks());
        f.SoundTimerTimer();
        const std::int64_t cue = f.Rests.ExitCueTicks();
        w.Clock.Advance(restEnd - w.Clock.Ticks());
        f.RestTimerTimer();
        QCOMPARE(f.Run.Stage, 4);
        const std::int64_t signal = f.Beeps.ReferenceTicks();
        const std::int64_t beep = FramesToTicks(AssetFrames("Beep.wav"));
        const Said_t expected = {
            {"Voice Level 3.wav", start + FramesToTicks(AssetFrames("Beep3.wav"))},
            {"Voice Rest.wav", restBeep + beep},
            {"Voice Get Ready.wav", cue + 300000},
            {"Voice Go.wav", signal + beep},
            {"Voice Level 4.wav", signal + beep + FramesToTicks(AssetFrames("Voice Go.wav"))},
        };
        QCOMPARE(Said(w), expected);
        QVERIFY(w.Spoken().isEmpty());
        // The fixed cues are silent: neither handed in ahead nor played.
        for (const SoundEvent& event : w.Sounds.Events)
            QVERIFY2(event.Channel != "MediaPlayer2" || !event.Path.contains("Rest"), qPrintable(event.Path));
    }

    // Without SPEAKBREAKS the rests keep their fixed cues.
    void withoutTheRestKeywordTheFixedCuesStay()
    {
        Window w;
        TForm1& f = *w;
        w.Program({{'S', 3}, {'R', 2}, {'P', 10}, {'S', 4}, {'R', 2}});
        w.Start();
        HandAheadThenBeep(w);
        HandAheadThenBeep(w);
        w.Clock.Advance(f.Rests.ExitCueTicks() - w.Clock.Ticks());
        f.SoundTimerTimer();
        // Both cues are placed on the cue channel (the enter cue handed in
        // ahead with the beep that begins the rest).
        QStringList cues;
        for (const SoundEvent& event : w.Sounds.Of(SoundEvent::HandedAhead, "MediaPlayer2"))
            cues << QFileInfo(event.Path).fileName();
        QCOMPARE(cues, (QStringList{"EnterRestTavrin2.wav", "ExitRestTavrin.wav"}));
        for (const auto& [clip, ticks] : Said(w))
            QVERIFY(!clip.contains("Rest") && !clip.contains("Ready"));
    }

    // On the mixer: the stage beep on the beep channel, "Level 2" on the
    // voice channel at the frame the schedule gives; the level starts exactly
    // there, after the beep's last sample; withdrawn, it is never heard.
    void theLevelOnTheMixer()
    {
        const SoundFormat format{ClipRate, 1};
        const QString assets = QString(KV_ASSETS_DIR) + "/";
        const SoundClipPtr beep3 = sound_decoder::DecodeFile(assets + "Beep3.wav", format);
        const SoundClipPtr level = sound_decoder::DecodeFile(assets + "Voice Level 2.wav", format);
        VoiceSchedule voice({true, false}, ClipRate, [&](const std::string& name) {
            return name == "Voice Level 2.wav" ? level->Frames() : -1;
        });
        const std::int64_t beepAt = 1000;
        const auto said = voice.AtStageBeep(2, beep3->Frames(), 9 * ClipRate);
        QCOMPARE(said.size(), std::size_t(1));
        for (const bool withdraw : {false, true}) {
            SoundMixer mixer(format);
            const int beeps = mixer.AddChannel();
            const int spoken = mixer.AddChannel();
            mixer.PlayAt(beeps, beep3, beepAt);
            mixer.PlayAt(spoken, level, beepAt + said[0].Frame);
            std::vector<float> out(std::size_t(3 * ClipRate));
            mixer.Render(out.data(), 500);
            if (withdraw)
                mixer.Withdraw(spoken); // a pause before the level began
            mixer.Render(out.data() + 500, std::int64_t(out.size()) - 500);
            const std::int64_t voiceAt = beepAt + said[0].Frame;
            // The beep's sound (its trailing silence included) ends where the voice begins.
            QCOMPARE(beepAt + beep3->Frames(), voiceAt);
            float heard = 0.0f;
            for (std::int64_t i = voiceAt; i < voiceAt + level->Frames(); ++i)
                heard = std::max(heard, std::abs(out[std::size_t(i)]));
            if (withdraw) {
                QCOMPARE(heard, 0.0f);
                continue;
            }
            QVERIFY(heard > 0.5f);
            // The first sample of the clip that is not silence is heard on its own frame.
            std::int64_t first = 0;
            while (level->Samples[std::size_t(first)] == 0.0f)
                ++first;
            QCOMPARE(out[std::size_t(voiceAt + first)] != 0.0f, true);
            QCOMPARE(out[std::size_t(voiceAt - 1)], 0.0f);
        }
    }
};

QTEST_MAIN(TestRunVoice)
#include "test_run_voice.moc"
