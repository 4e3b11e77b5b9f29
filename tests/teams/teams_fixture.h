#pragma once
// Shared set-up of the teams window tests: a program folder with players
// files, the windows started offscreen, and what the coach would see.

#include "platform/clock.h"
#include "platform/locale_facts.h"
#include "shell/main_window.h"
#include "sound/sound_player.h"
#include "support/manual_clock.h"
#include "support/program_folder.h"
#include "support/sound_recorder.h"
#include "teams/players_form.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

namespace teamstest {

using testsupport::PlayersFile;

// The main window started in the program folder, with the other windows.
struct Started {
    std::unique_ptr<SoundRecorder> sounds = std::make_unique<SoundRecorder>();
    std::unique_ptr<testsupport::ManualClock> clock = std::make_unique<testsupport::ManualClock>(3579545);
    std::unique_ptr<TForm1> form;
    TForm1* operator->() const { return form.get(); }
    TForm1& operator*() const { return *form; }
};

inline Started Start()
{
    Started s;
    ApplicationWindows windows = CreateApplicationWindows();
    s.form.reset(windows.Form1);
    windows.Form1->FormActivate();
    return s;
}

// Today in the short date format, as a save writes it.
inline QString Today()
{
    return QString::fromStdString(environment::FormatShortDate(clock_source::Today()));
}

// "Player 01, 1, 70" and on: a team of count players.
inline QStringList Players(int count)
{
    QStringList players;
    for (int i = 1; i <= count; ++i)
        players << QString("Player %1, %2, 70").arg(i, 2, 10, QChar('0')).arg(i);
    return players;
}

inline QStringList ComboEntries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// Captions of the player buttons that are shown, in slot order.
inline QStringList ShownPlayers(const TForm1& f)
{
    QStringList captions;
    for (TBitBtnWithColor* button : f.PlayerButtons) {
        if (!button->isHidden())
            captions << button->text();
    }
    return captions;
}

inline bool GlyphIs(const TBitBtnWithColor* button, const QString& path)
{
    const QImage expected(path);
    return !expected.isNull() && button->HasGlyph() &&
           button->Glyph().toImage().convertToFormat(QImage::Format_ARGB32) ==
               expected.convertToFormat(QImage::Format_ARGB32);
}

// Records a result on slot k as a click during a run would.
inline void RecordOn(TForm1& f, int k, int stage, float lapInStage, float totalLaps, float vo2)
{
    f.Run.Running = true;
    f.Run.Stage = stage;
    f.Run.LapInStage = lapInStage;
    f.Run.TotalLaps = totalLaps;
    f.Run.Vo2Max = vo2;
    f.BeepTestPlayerBitBtnClick(f.PlayerButtons[std::size_t(k - 1)]);
}

// A right click on the button, then the entry of its menu; false when the
// menu has no such entry enabled.
inline bool ChooseFromMenu(TBitBtnWithColor* button, const QString& entry)
{
    QTest::mouseClick(button, Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    bool chosen = false;
    for (QAction* action : menu->actions()) {
        if (action->text() == entry && action->isEnabled()) {
            action->trigger();
            chosen = true;
            break;
        }
    }
    menu->close();
    return chosen;
}

// The entries of a button's right-click menu, "-" for a separator, and
// "(disabled)" after an entry that cannot be chosen now.
inline QStringList MenuEntries(TForm1& f, TBitBtnWithColor* button)
{
    QMenu* menu = f.PlayerMenu(button);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (disabled)"));
    delete menu;
    return entries;
}

// The texts of the boxes shown so far.
inline QStringList BoxTexts()
{
    QStringList texts;
    for (const msgbox::Shown& shown : msgbox::History())
        texts << shown.Title + ": " + shown.Text;
    return texts;
}

// Runs body once the next modal window has opened (the editor's exec()).
template <typename Body> void WhenModalOpens(Body body)
{
    QTimer::singleShot(0, [body] { body(); });
}

} // namespace teamstest
