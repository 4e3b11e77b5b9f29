// The voice of a run. Every clip is handed to the voice channel (VoicePlayer)
// for the counter reading of its frame: the moment of the sound it follows
// plus the frames before it, at the clips' own rate. The output places it on
// the same timeline as the beeps, to the sample.

#include "shell/form_voice.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "run/lap_step.h"
#include "run/voice_schedule.h"
#include "shell/form_sounds.h"
#include "shell/main_window.h"
#include "sound/sound_decoder.h"
#include "sound/sound_player.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The rate the clips' lengths are measured in (the rate of the shipped sounds).
constexpr int ClipRate = 44100;

// The file at folder + name, its name matched regardless of case.
QString FindCaseless(const QString& folder, const QString& name)
{
    const QString path = folder + name;
    if (QFileInfo::exists(path))
        return path;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return path;
}

// Lengths of the clips in frames at ClipRate; -1 for a clip that cannot be read.
std::int64_t ReadFrames(const QString& folder, const std::string& name)
{
    try {
        const SoundClipPtr clip =
            sound_decoder::DecodeFile(FindCaseless(folder, QString::fromStdString(name)), SoundFormat{ClipRate, 1});
        return clip->Frames();
    } catch (const IoError&) {
        return -1;
    }
}

std::int64_t SecondsToFrames(double seconds)
{
    return std::llround(seconds * ClipRate);
}

std::int64_t TicksToFrames(std::int64_t ticks)
{
    return SecondsToFrames(double(ticks) / double(clock_source::TicksPerSecond()));
}

std::int64_t FramesToTicks(std::int64_t frames)
{
    return std::llround(double(frames) * double(clock_source::TicksPerSecond()) / ClipRate);
}

// Hands each clip in for the moment of the sound it follows plus its frame.
void Hand(TForm1& form, const std::vector<SpokenClip>& clips, std::int64_t momentTicks)
{
    for (const SpokenClip& clip : clips) {
        const std::int64_t startTicks = momentTicks + FramesToTicks(clip.Frame);
        if (form.VoicePlayer->HandAhead(form.DataFile(QString::fromStdString(clip.FileName)), startTicks))
            form.Voice.Handed(clip.FileName, startTicks);
    }
}

bool Lapping(const TForm1& form)
{
    return form.Run.Running && !form.Run.Paused && !form.Run.Resting;
}

float LapTimeOf(const TForm1& form, int stage)
{
    return form.Schedule.LapTime[std::size_t(std::clamp(stage, 0, StageCount - 1))];
}

} // namespace

BeepHandAhead WithVoice(TForm1& form, BeepHandAhead beeps)
{
    BeepHandAhead hands = beeps;
    hands.Hand = [&form, beepHand = beeps.Hand](std::int64_t ticks) {
        if (beepHand)
            beepHand(ticks);
        if (!Lapping(form) || !form.VoicePlayer)
            return;
        const LapStep step = NextLapStep(form.Run, form.Settings, form.Programme);
        // After stage 20 the run ends with that beep: nothing more is said.
        if (!step.StageComplete || step.RunEnds)
            return;
        const std::int64_t beepFrames = form.VoiceFrames(step.Beep);
        const std::int64_t lapFrames = SecondsToFrames(double(LapTimeOf(form, step.Stage)));
        Hand(form, form.Voice.AtStageBeep(step.Stage, beepFrames, lapFrames), ticks);
    };
    hands.Withdraw = [&form, beepWithdraw = beeps.Withdraw] {
        if (beepWithdraw)
            beepWithdraw();
        if (form.VoicePlayer)
            form.VoicePlayer->Withdraw();
    };
    return hands;
}

void PrepareVoice(TForm1& form)
{
    const VoiceSwitches switches{form.Settings.SpeakLevels, form.Settings.SpeakBreaks};
    auto lengths = std::make_shared<std::map<std::string, std::int64_t>>();
    form.Voice = VoiceSchedule(switches, ClipRate, [lengths](const std::string& name) {
        const auto it = lengths->find(name);
        return it == lengths->end() ? std::int64_t(-1) : it->second;
    });
    form.VoiceClipFrames = lengths;
    for (const char* beep : {"beep.wav", "beep3.wav"})
        (*lengths)[beep] = ReadFrames(form.Data.FolderOf(beep), beep);
    if (form.Settings.LevelWarning && !form.LoadDataSounds({LevelWarningSound}).isEmpty())
        msgbox::Warning(&form, QStringLiteral("The level warning sound ") + LevelWarningSound +
                                   QStringLiteral(" cannot be read, so the warning will "
                                                  "only be shown.\n\nThe beeps of the test are not affected."));
    if (!switches.Levels && !switches.Breaks)
        return;

    QStringList names;
    QStringList missing;
    for (const std::string& name : AllVoiceClipNames()) {
        const std::int64_t frames = ReadFrames(form.Data.FolderOf(QString::fromStdString(name)), name);
        (*lengths)[name] = frames;
        names << QString::fromStdString(name);
        if (frames < 0)
            missing << QString::fromStdString(name);
    }
    // Read into the output ahead of the run, so no clip is read while it runs.
    form.LoadDataSounds(names);
    if (!missing.isEmpty())
        msgbox::Warning(&form, QStringLiteral("These voice clips cannot be read from the program folder, so they "
                                              "will not be said:\n\n") +
                                   missing.join('\n') + QStringLiteral("\n\nThe beeps of the test are not affected."));
}

void SayAtRunSignal(TForm1& form, bool afterRest)
{
    if (!Lapping(form) || !form.VoicePlayer)
        return;
    // At Start the stage beep, when the script sounds one, takes the start
    // signal's place and is longer: the voice waits for whichever sounds.
    std::int64_t signalFrames = form.VoiceFrames("beep.wav");
    if (!afterRest && form.Settings.StageBeep)
        signalFrames = std::max(signalFrames, form.VoiceFrames("beep3.wav"));
    const std::int64_t lapFrames = SecondsToFrames(double(LapTimeOf(form, form.Run.Stage)));
    Hand(form, form.Voice.AtRunSignal(form.Run.Stage, afterRest, signalFrames, lapFrames), form.Beeps.ReferenceTicks());
}

bool SayRestBegins(TForm1& form)
{
    if (!form.Settings.SpeakBreaks)
        return false;
    if (!form.VoicePlayer)
        return true;
    // The beep that began the rest: the stage beep when it ended a stage.
    const std::int64_t beepFrames = form.VoiceFrames(BeepSound(form.Settings, form.Run.LapInStage == 0.0f));
    const std::int64_t beepTicks = form.Beeps.ReferenceTicks();
    const std::int64_t restFrames = TicksToFrames(form.Rests.EndTicks() - beepTicks);
    Hand(form, form.Voice.AtRestBegin(beepFrames, restFrames), beepTicks);
    return true;
}

bool SayExitCue(TForm1& form)
{
    if (!form.Settings.SpeakBreaks)
        return false;
    if (!form.VoicePlayer)
        return true;
    const std::int64_t cueTicks = form.Rests.ExitCueTicks();
    Hand(form, form.Voice.AtExitCue(TicksToFrames(form.Rests.EndTicks() - cueTicks)), cueTicks);
    return true;
}

void SayCountIn(TForm1& form)
{
    SetSoundRunActive(true);
    AnchorSoundTimeline(clock_source::Now());
    if (!form.VoicePlayer || (!form.Settings.SpeakLevels && !form.Settings.SpeakBreaks))
        return;
    for (int figure = CountIn::Figures; figure >= 1; --figure)
        form.VoicePlayer->HandAhead(form.DataFile(QString::fromStdString(VoiceClipName(VoiceCue::Count, figure))),
                                    form.StartCountIn.FigureTicks(figure));
}

void SilenceVoice(TForm1& form, bool newRun)
{
    if (form.VoicePlayer)
        form.VoicePlayer->Withdraw();
    if (newRun)
        form.Voice.Reset();
    else
        form.Voice.Withdrawn(clock_source::Now());
}

void TForm1::SetVoiceVolume(int percent)
{
    VoiceVolume = std::clamp(percent, 0, 100);
    if (VoicePlayer)
        VoicePlayer->SetVolume(float(VoiceVolume) / 100.0f);
    // The step the menu shows: the nearest one to the volume.
    if (VoiceVolume1) {
        QAction* nearest = nullptr;
        for (QAction* step : VoiceVolume1->actions())
            if (!nearest ||
                std::abs(step->data().toInt() - VoiceVolume) < std::abs(nearest->data().toInt() - VoiceVolume))
                nearest = step;
        if (nearest)
            nearest->setChecked(true);
    }
}

std::int64_t TForm1::VoiceFrames(const std::string& fileName) const
{
    if (!VoiceClipFrames)
        return -1;
    const auto it = VoiceClipFrames->find(fileName);
    return it == VoiceClipFrames->end() ? -1 : it->second;
}
