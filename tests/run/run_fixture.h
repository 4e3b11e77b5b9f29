#pragma once
// Shared set-up of the run tests: the main window started offscreen in a
// program folder, with recording sound players and a hand-set clock, and
// helpers that play the timers' part by calling the handlers.

#include "definitions/programme.h"
#include "platform/clock.h"
#include "shell/main_window.h"
#include "sound/sound_player.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "support/sound_recorder.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <initializer_list>
#include <memory>
#include <utility>

namespace runtest {

inline constexpr std::int64_t Frequency = 1000000; // the fake counter counts microseconds

using testsupport::PlayersFile;

struct Window {
    testsupport::ProgramFolder Folder;
    SoundRecorder Sounds;
    testsupport::ManualClock Clock{Frequency};
    std::unique_ptr<TForm1> Form;

    // Files to add to the program folder before start-up (name, content).
    // With realClock the window runs on the real counter.
    explicit Window(std::initializer_list<std::pair<QString, QByteArray>> files = {}, bool realClock = false)
    {
        testsupport::QuietPlatform();
        if (realClock)
            Clock.UseRealClock();
        for (const auto& [name, content] : files)
            Folder.Write(name, content);
        Form.reset(CreateApplicationWindows().Form1);
        Form->FormActivate();
        Sounds.Clear();
    }
    ~Window()
    {
        // Whatever is still queued for the window goes with it.
        Form.reset();
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    }

    TForm1* operator->() const { return Form.get(); }
    TForm1& operator*() const { return *Form; }

    // Chooses a script of the list, as the coach would, by its entry (the
    // file's name less ".txt").
    void Choose(const QString& entry)
    {
        Form->ScriptFileCombo->setCurrentIndex(Form->ScriptFileCombo->findData(entry));
        Form->ScriptFileComboChange();
    }

    // A programme of steps ('S', 'R', 'P' and their values); the rest blank.
    void Program(std::initializer_list<std::pair<char, int>> steps)
    {
        SetDefaultProgramme(Form->Programme);
        Form->Programme.Steps[0] = ProgrammeStep{};
        int i = 0;
        for (const auto& [kind, value] : steps)
            Form->Programme.Steps[std::size_t(i++)] = ProgrammeStep{kind, value};
    }

    void Start() { Form->StartGymTestClick(); }
    // n beeps, each one lap of the current stage after the one before.
    void Beeps(int n)
    {
        for (int i = 0; i < n; ++i) {
            Clock.AdvanceSeconds(double(Form->Schedule.LapTime[std::size_t(Form->Run.Stage)]));
            Form->BeepTimerTimer();
        }
    }
    // Delivers what the handlers queued for after themselves (message boxes).
    static void Deliver() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    QStringList Beeped() const { return Sounds.Played("MediaPlayer1"); }
    QStringList Spoken() const { return Sounds.Played("MediaPlayer2"); }
};

// Plays the clock up to the moment the next beep is handed ahead, then to
// the beep itself.
inline void HandAheadThenBeep(Window& w)
{
    TForm1& f = *w;
    w.Clock.Advance(f.Beeps.NextTicks() - w.Clock.Ticks() - 250000);
    f.Beeps.HandAheadDue();
    w.Clock.Advance(f.Beeps.NextTicks() - w.Clock.Ticks());
    f.BeepTimerTimer();
}

} // namespace runtest
