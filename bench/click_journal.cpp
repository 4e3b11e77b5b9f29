// What the recording journal costs a click: the time from a player button's
// click to its return, the journal's record synced to the disk included.
//
// Runs the real main window offscreen (sounds to the recording fake) with a
// team of 40 players in a program folder on the disk the benchmark is started
// from (a folder in /tmp may be a memory file system, where a sync is free),
// starts a run and clicks the buttons in turn; then appends the same number
// of records to a journal alone. Prints median, p99 and max of each.
//
//   click_journal [--clicks N] [--folder DIR]   (default 400 clicks, the current folder)

#include "bench_stats.h"
#include "bench_team.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/screen_size.h"
#include "shell/main_window.h"
#include "sound/sound_player.h"
#include "support/sound_recorder.h"
#include "teams/recording_journal.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    if (n == 0)
        return;
    const double p99 = benchstats::SortedPercentile99(ms);
    std::printf("%-28s n %zu   median %.3f ms   p99 %.3f ms   max %.3f ms\n", what, n, ms[n / 2], p99, ms.back());
}

double Ms(std::int64_t from, std::int64_t to)
{
    return double(to - from) * 1000.0 / double(clock_source::Query().Frequency);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int clicks = 400;
    QString base = QDir::currentPath();
    if (const int at = int(args.indexOf("--clicks")); at > 0 && at + 1 < args.size())
        clicks = args[at + 1].toInt();
    if (const int at = int(args.indexOf("--folder")); at > 0 && at + 1 < args.size())
        base = args[at + 1];

    QTemporaryDir dir(base + "/click-journal-XXXXXX");
    const QString folder = benchteam::MakeTeamFolder(dir);
    if (folder.isEmpty())
        return 1;
    benchteam::WindowOnFolder window(folder);
    std::unique_ptr<TForm1>& form = window.Form;
    form->StartGymTestClick();
    form->Run.Stage = 6;
    form->Run.LapInStage = 3;
    form->Run.TotalLaps = 40;
    std::printf("program folder on %s\n", qPrintable(QDir::toNativeSeparators(folder)));

    std::vector<double> clickMs;
    for (int i = 0; i < clicks; ++i) {
        TBitBtnWithColor* button = form->PlayerButtons[std::size_t(i % 35)]; // the buttons a 1280 screen shows
        const std::int64_t t0 = clock_source::Now();
        button->click();
        clickMs.push_back(Ms(t0, clock_source::Now()));
    }
    Print("click, journal synced", clickMs);
    form->StartGymTestClick();
    form->Roster.ScoresUnsaved = false;
    form->Journal.Close();

    RecordingJournal journal;
    journal.SetPath(folder + "bench.log");
    std::vector<double> appendMs;
    for (int i = 0; i < clicks; ++i) {
        const std::int64_t t0 = clock_source::Now();
        journal.RecordResult(
            {"SquadPlayers.txt", "Squad", 1 + i % 40, "Player", "13/12/2026", "6:3", "800", "35.20", ""});
        appendMs.push_back(Ms(t0, clock_source::Now()));
    }
    Print("journal record alone", appendMs);
    journal.Close();
    form.reset();
    return 0;
}
