// The run's sounds: every cue through PlayCue, a sound that cannot be
// opened reported once per run, and the beeps handed to the beep channel
// ahead of their moment.

#include "shell/form_sounds.h"

#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/sound_player.h"
#include "shell/main_window.h"

#include <QMetaObject>

namespace {

// The sound of the beep that ends the lap now running: the stage beep when
// that lap completes the stage and the script asks for it.
const char* NextBeepSound(const TForm1& form)
{
    const bool stageEnds =
        float(form.Settings.StageLaps[std::size_t(form.Run.Stage)]) <= form.Run.LapInStage + 1.0f;
    return BeepSound(form.Settings, stageEnds);
}

}  // namespace

const char* BeepSound(const ScriptSettings& settings, bool stageEnds)
{
    return settings.StageBeep && stageEnds ? "beep3.wav" : "beep.wav";
}

// Each beep's sound is handed to the beep channel a little ahead of its
// moment and starts exactly then, however late the beep's handler runs.
BeepHandAhead BeepSounds(TForm1& form)
{
    BeepHandAhead hands;
    hands.Anchor = [](std::int64_t ticks) { AnchorSoundTimeline(ticks); };
    hands.Hand = [&form](std::int64_t ticks) {
        if (form.Run.Running && !form.Run.Paused && !form.Run.Resting)
            form.MediaPlayer1->HandAhead(form.ProgramFolder + NextBeepSound(form), ticks);
    };
    hands.Withdraw = [&form] { form.MediaPlayer1->Withdraw(); };
    return hands;
}

// The beep of a lap: already sounding when it was handed ahead, else now.
void PlayBeep(TForm1& form, const char* fileName)
{
    if (!form.MediaPlayer1->TakeHandedAhead(form.ProgramFolder + fileName))
        form.PlayCue(form.MediaPlayer1, fileName);
}

// The signal to run (at Start, at a resume, at the end of a rest) begins a
// period of beeps: it is placed on the period's first moment like the beeps
// after it, cutting off what the beep channel plays then.
void PlayRunSignal(TForm1& form)
{
    const QString path = form.ProgramFolder + "beep.wav";
    if (!form.MediaPlayer1->HandAhead(path, form.Beeps.ReferenceTicks()) ||
        !form.MediaPlayer1->TakeHandedAhead(path))
        form.PlayCue(form.MediaPlayer1, "beep.wav");
}

void TForm1::PlayCue(SoundPlayer* player, const std::string& fileName)
{
    const QString path = ProgramFolder + QString::fromStdString(fileName);
    try {
        player->Open(path);
    } catch (const IoError& e) {
        ReportSoundError(QString::fromStdString(e.what()));
        FallbackTone();
        return;
    }
    if (!player->Play())
        FallbackTone();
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
    const QString message =
        text + QStringLiteral("\n\nThe test goes on with a plain tone in place of this sound.");
    QMetaObject::invokeMethod(
        this, [this, message] { msgbox::ShowNonModal(this, "Error", message, msgbox::Icon::Error); },
        Qt::QueuedConnection);
}
