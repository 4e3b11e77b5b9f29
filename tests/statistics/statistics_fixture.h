#pragma once
// Shared by the statistics tests: the date formats of three locales, a
// stage schedule, a fixed today and a trace that collects its text.

#include "definitions/stage_schedule.h"
#include "platform/clock.h"
#include "platform/locale_facts.h"
#include "statistics/statistics_trace.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <memory>
#include <string>
#include <vector>

namespace statsfixture {

inline environment::LocaleFacts LocaleNamed(const QString& name)
{
    return environment::LocaleFactsFor(QLocale(name));
}

// Every lap 6 seconds: a lap is a tenth of a stage.
inline StageSchedule TenthsSchedule()
{
    StageSchedule schedule;
    schedule.LapTime.fill(6.0f);
    return schedule;
}

inline QDate Today()
{
    return QDate(2026, 12, 13);
}

// The calendar reads the fixed today while it lives.
struct FixedToday : clock_source::ClockFake {
    FixedToday()
    {
        LocalTime = [] { return QDateTime(Today(), QTime(12, 0)); };
    }
};

// A file's text as the lines a reader is handed.
inline std::vector<std::string> Lines(const QByteArray& text)
{
    std::vector<std::string> lines;
    for (const QByteArray& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

// A trace whose text lands in a string (line ends as CR LF).
struct CollectedTrace {
    std::shared_ptr<std::string> Text = std::make_shared<std::string>();
    StatisticsTrace Trace()
    {
        auto text = Text;
        return {[text](const std::string& t) { *text += t; }, [text] { *text += "\r\n"; }};
    }
};

} // namespace statsfixture

#include "statistics/statistics_window.h"
#include "support/program_folder.h"

#include <QPushButton>
#include <QTest>

namespace statsfixture {

// A players file of `players` players with a result on each of `dates`
// consecutive days from 1 March 2026, written oldest first.
inline QByteArray ResultsFile(int players, int dates, const QByteArray& teamLine = "TEAM = Tigers       ;TEAM NAME")
{
    QByteArray text = teamLine + "\r\n\r\n\r\n";
    for (int p = 0; p < players; ++p) {
        text += "Player " + QByteArray::number(p + 1) + ", 7 , 52 ";
        for (int d = 0; d < dates; ++d)
            text += ",  " + QDate(2026, 3, 1).addDays(d).toString("dd/MM/yyyy").toLatin1() + ", " +
                    QByteArray::number(5 + (p + d) % 10) + ":" + QByteArray::number((p * 3 + d) % 9) + " 1340 42.35";
        text += "\r\n";
    }
    return text + "\r\n\r\n";
}

// Fills the window's input (the calendar is to read Today()) for the team file `fileName` of the folder,
// shows the window and waits for its first drawing.
inline void OpenStatistics(TVelmoraStatisticsWindow& window, const testsupport::ProgramFolder& folder,
                           const QString& fileName, CollectedTrace& trace, const std::string& listName = "Tigers")
{
    window.Input.ProgramFolder = folder.Path();
    window.Input.TeamFilePath = fileName.isEmpty() ? QString() : folder.File(fileName);
    window.Input.TeamFileName = fileName.toStdString();
    window.Input.TeamListName = listName;
    window.Input.Schedule = TenthsSchedule();
    window.Input.Locale = LocaleNamed("en_GB");
    window.Input.Trace = trace.Trace();
    const int drawn = window.RedrawCount;
    window.show();
    QTRY_VERIFY(window.RedrawCount > drawn);
}

// A statistics window open on the team file TigersPlayers.txt holding file.
struct OpenedWindow {
    FixedToday Calendar;
    testsupport::ProgramFolder Folder{"Korvalindesset", false};
    TVelmoraStatisticsWindow Window;
    CollectedTrace Trace;

    explicit OpenedWindow(const QByteArray& file)
    {
        Folder.Write("TigersPlayers.txt", file);
        OpenStatistics(Window, Folder, "TigersPlayers.txt", Trace);
    }
    // Closes the window with OK and shows it again.
    void Reopen()
    {
        Window.OKButton->click();
        OpenStatistics(Window, Folder, "TigersPlayers.txt", Trace);
    }
};

} // namespace statsfixture
