// The run's sounds: every cue through PlayCue, a sound that cannot be
// opened reported once per run, and every sound handed to its channel ahead
// of its moment on the run's timeline.

#include "shell/form_sounds.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "run/lap_step.h"
#include "run/sound_outlook.h"
#include "shell/main_window.h"
#include "sound/sound_player.h"
#include "sound/sound_status.h"
#include "widgets/message_box.h"

#include <QLabel>
#include <QMap>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char* EnterRestCue = "EnterRestTavrin2.wav";
constexpr const char* ExitRestCue = "ExitRestTavrin.wav";

// A sound handed to its channel for a moment; a sound the output refuses
// gives the fallback tone at that moment instead.
void HandAhead(TForm1& form, SoundPlayer* player, const char* fileName, std::int64_t ticks)
{
    if (!player->HandAhead(form.DataFile(fileName), ticks) && sound_status::Works())
        FallbackTone(ticks);
}

// With the beep that begins a level's last lap (or the last before a rest or
// the run's end), the warning sound is handed in for the moment the gym
// display's warning begins: LevelWarningSeconds before that lap's end, or at
// its start when it is shorter. The warning channel is its own, so the
// beeps, the cues and the voice go on as they were.
void HandLevelWarning(TForm1& form, const LapStep& beginning, std::int64_t ticks)
{
    if (!form.Settings.LevelWarning || beginning.RunEnds || beginning.RestSeconds > 0)
        return;
    const LapAhead lap = LapAfterNextBeep(form.Run, form.Settings, form.Programme);
    if (lap.End == LapEnd::Lap)
        return;
    const double lapSeconds = double(form.Schedule.LapTime[std::size_t(std::clamp(lap.Stage, 0, StageCount - 1))]);
    const double into = std::max(0.0, lapSeconds - LevelWarningSeconds);
    form.WarningPlayer->HandAhead(form.DataFile(LevelWarningSound),
                                  ticks + std::llround(into * double(clock_source::TicksPerSecond())));
}

} // namespace

// Each beep's sound is handed to the beep channel a little ahead of its
// moment and starts exactly then, however late the beep's handler runs. The
// beep's lap step, which the handler follows too, says what the programme
// does then: a START step's stage beep takes the lap beep's place, a REST
// step's enter cue starts on the same moment.
BeepHandAhead BeepSounds(TForm1& form)
{
    BeepHandAhead hands;
    hands.Anchor = [](std::int64_t ticks) { AnchorSoundTimeline(ticks); };
    hands.Continue = [](std::int64_t ticks) { ContinueSoundTimeline(ticks); };
    hands.Hand = [&form](std::int64_t ticks) {
        if (!form.Run.Running || form.Run.Paused || form.Run.Resting)
            return;
        const LapStep step = NextLapStep(form.Run, form.Settings, form.Programme);
        HandAhead(form, form.MediaPlayer1, step.Beep, ticks);
        if (step.RestSeconds > 0 && !form.Settings.SpeakBreaks)
            HandAhead(form, form.MediaPlayer2, EnterRestCue, ticks);
        HandLevelWarning(form, step, ticks);
    };
    hands.Withdraw = [&form] {
        form.MediaPlayer1->Withdraw();
        form.MediaPlayer2->Withdraw();
        form.WarningPlayer->Withdraw();
    };
    return hands;
}

// The exit cue and the rest's end are handed in ahead of their moments: the
// signal to run, and the enter cue of a rest that follows at once. Where the
// script has the rests spoken, the voice takes the fixed cues' place.
RestHandAhead RestSounds(TForm1& form)
{
    RestHandAhead hands;
    hands.ExitCue = [&form](std::int64_t ticks) {
        if (form.Run.Running && form.Run.Resting && !form.Settings.SpeakBreaks)
            HandAhead(form, form.MediaPlayer2, ExitRestCue, ticks);
    };
    hands.End = [&form](std::int64_t ticks) {
        if (!form.Run.Running || !form.Run.Resting)
            return;
        HandAhead(form, form.MediaPlayer1, "beep.wav", ticks);
        if (OutlookAtRestEnd(form.Run, form.Programme).RestSeconds > 0 && !form.Settings.SpeakBreaks)
            HandAhead(form, form.MediaPlayer2, EnterRestCue, ticks);
    };
    hands.Withdraw = [&form] {
        form.MediaPlayer1->Withdraw();
        form.MediaPlayer2->Withdraw();
    };
    return hands;
}

// The beep of a lap: already placed on its moment's frame when it was handed
// ahead (by the same lap step), else placed now.
void PlayBeep(TForm1& form, const char* fileName)
{
    const std::int64_t moment = form.Beeps.ReferenceTicks();
    if (form.MediaPlayer1->TakeHandedAhead(moment))
        return;
    form.PlayCueAt(form.MediaPlayer1, fileName, moment);
}

// The signal to run (at Start, at a resume, at the end of a rest) begins a
// period of beeps: it is placed on the period's first moment like the beeps
// after it, cutting off what the beep channel plays then.
void PlayRunSignal(TForm1& form)
{
    form.PlayCueAt(form.MediaPlayer1, "beep.wav", form.Beeps.ReferenceTicks());
}

void PlayStartSignal(TForm1& form)
{
    form.PlayCueAt(form.MediaPlayer1, "beep.wav", std::max(form.Beeps.ReferenceTicks(), clock_source::Now()));
}

void CreateSoundNotice(TForm1& form, QWidget* parent)
{
    auto* notice = new QLabel(QString::fromLatin1(NoSoundNotice), parent);
    notice->setObjectName("SoundNotice");
    notice->setGeometry(240, 60, 560, 38);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setStyleSheet(
        "QLabel { background: #fff2a8; color: #a00000; border: 1px solid #a00000; font-weight: bold; }");
    notice->setVisible(!sound_status::Works());
    form.SoundNotice = notice;
    // The trace says once when the sound went and once when it came back,
    // however many tries that took.
    auto lostAt = std::make_shared<std::int64_t>(sound_status::Works() ? -1 : clock_source::Now());
    sound_status::Watch(notice, [notice, &form, lostAt](bool works) {
        notice->setVisible(!works);
        const std::int64_t now = clock_source::Now();
        if (!works && *lostAt < 0) {
            *lostAt = now;
            LogLine(form.Log, "Sound output lost; tried again every 0.5 s during a run, else at the next Start");
        } else if (works && *lostAt >= 0) {
            const double seconds = double(now - *lostAt) / double(clock_source::TicksPerSecond());
            LogLine(form.Log, "Sound output back after " + numtext::Fixed(seconds, 1) + " s");
            *lostAt = -1;
        }
    });
}

void RunSoundGoesOn(TForm1& form)
{
    sound_status::Retry();
    SetSoundRunActive(true);
    if (const std::string trace = SoundOutputTrace(); !trace.empty())
        LogLine(form.Log, trace);
    const std::int64_t latency = SoundLatencyTicks();
    form.Beeps.SetDisplayDelay(latency);
    form.Rests.SetDisplayDelay(latency);
}

void RunSoundHalts(TForm1& form)
{
    form.MediaPlayer1->Withdraw();
    form.MediaPlayer2->Withdraw();
    form.WarningPlayer->Withdraw();
    WithdrawHandedSounds();
    SetSoundRunActive(false);
    sound_status::Retry();
}

QStringList TForm1::LoadDataSounds(const QStringList& names)
{
    QMap<QString, QStringList> byFolder;
    for (const QString& name : names)
        byFolder[Data.FolderOf(name)] << name;
    QStringList errors;
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
        errors << LoadSounds(it.key(), it.value());
    return errors;
}

void TForm1::PlayCue(SoundPlayer* player, const std::string& fileName)
{
    PlayCueAt(player, fileName, clock_source::Now());
}

// A sound for a moment: taken when it was handed in ahead for it, else placed
// on that moment now (at once when the moment is past). A sound that cannot
// be opened or started gives the fallback tone on the same moment.
void TForm1::PlayCueAt(SoundPlayer* player, const std::string& fileName, std::int64_t ticks)
{
    const QString path = DataFile(QString::fromStdString(fileName));
    if (player->HandAhead(path, ticks) && player->TakeHandedAhead(ticks))
        return;
    try {
        player->Open(path);
    } catch (const IoError& e) {
        ReportSoundError(QString::fromStdString(e.what()));
        FallbackTone(ticks);
        return;
    }
    if (!player->Play())
        FallbackTone(ticks);
}

// A sound that cannot be opened is reported once per run, after the handler
// in progress has done its work, in a box that does not stop the run: the
// run goes on with the plain tone, and Stop, pause and the player buttons
// keep working while the box is open.
void TForm1::ReportSoundError(const QString& text)
{
    if (soundErrorReported_)
        return;
    soundErrorReported_ = true;
    const QString message = text + QStringLiteral("\n\nThe test goes on with a plain tone in place of this sound.");
    QMetaObject::invokeMethod(
        this, [this, message] { msgbox::ShowNonModal(this, "Error", message, msgbox::Icon::Error); },
        Qt::QueuedConnection);
}
