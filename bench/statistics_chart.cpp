// What the statistics window costs with a large team history.
//
// A players file of 40 players x 300 dates (12,000 results), each player's
// dates in shuffled order, is read and charted offscreen:
//   1. read and sort: the file read into the results matrix, dates ordered;
//   2. one redraw: the plain chart drawn on the 865 x 600 picture (p99 of 200);
//   3. a hover redraw: the legend hit test and the chart with one player
//      highlighted, all drawn again (p99 of 200);
//   4. in the window at 1920 x 1080 (maximised on a full HD screen): a
//      resize redraw (the window resized and the chart drawn at its new
//      size) and a hover redraw (the pointer moved from one legend name to
//      the next: hit test, highlight over the kept plain chart) (p99 of 200);
//   5. a 600 dpi A4 PDF of the highlighted chart (Save PDF);
//   6. the team report: every player's report page as one PDF;
//   7. CPU while the window is open and idle.
//
//   statistics_chart [--idle-seconds N]   (default 5)

#include "cpu_time.h"
#include "platform/locale_facts.h"
#include "platform/text_file.h"
#include "statistics/results_chart.h"
#include "statistics/statistics_window.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPointF>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

double CpuSeconds()
{
    return benchclock::ProcessCpuSeconds();
}

QByteArray LargeTeamFile()
{
    std::mt19937 random(7);
    QByteArray text = "TEAM = Bench       ;TEAM NAME\r\n\r\n\r\n";
    std::vector<int> days(300);
    for (int d = 0; d < 300; ++d)
        days[std::size_t(d)] = d * 3;
    for (int p = 0; p < 40; ++p) {
        std::shuffle(days.begin(), days.end(), random);
        text += "Player number " + QByteArray::number(p + 1) + ", 7 , 52 ";
        for (int day : days) {
            const int stage = 3 + int(random() % 15);
            const int lap = int(random() % 9);
            text += ",  " + QDate(2020, 1, 1).addDays(day).toString("dd/MM/yyyy").toLatin1() + ", " +
                    QByteArray::number(stage) + ":" + QByteArray::number(lap) + " " +
                    QByteArray::number(stage * 140 + lap * 20) + " 42.35";
        }
        text += "\r\n";
    }
    return text;
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(share * double(values.size())));
    return values[at];
}

// Wall-clock and CPU milliseconds of each run. On a machine shared with
// other work the wall clock includes waiting for a core; the CPU time is
// the work itself.
struct Times {
    std::vector<double> Wall;
    std::vector<double> Cpu;
};

template <typename F> Times TimesMs(int count, F&& work)
{
    Times times;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        const double cpu = benchclock::ThreadCpuSeconds();
        timer.start();
        work();
        times.Wall.push_back(double(timer.nsecsElapsed()) * 1e-6);
        times.Cpu.push_back((benchclock::ThreadCpuSeconds() - cpu) * 1e3);
    }
    return times;
}

void PrintTimes(const char* what, const Times& times, double share, const char* target)
{
    std::printf("%s: median %.2f ms, %s %.2f ms wall; median %.2f ms, %s %.2f ms CPU (target %s)\n", what,
                Percentile(times.Wall, 0.5), share < 1.0 ? "p99" : "max", Percentile(times.Wall, share),
                Percentile(times.Cpu, 0.5), share < 1.0 ? "p99" : "max", Percentile(times.Cpu, share), target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double idleSeconds = 5.0;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--idle-seconds")
            idleSeconds = QByteArray(argv[i + 1]).toDouble();
    msgbox::BoxFake boxes;           // no dialog waits for an answer
    environment::LocaleFacts locale; // dd/MM/yyyy

    QTemporaryDir folder;
    const QString file = folder.path() + "/BenchPlayers.txt";
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(LargeTeamFile());
    }
    StageSchedule schedule;
    schedule.LapTime.fill(6.0f);
    std::string traced;
    const StatisticsTrace trace{[&traced](const std::string& t) { traced += t; }, [&traced] { traced += "\r\n"; }};

    StatisticsChart chart;
    const Times reads = TimesMs(20, [&] {
        traced.clear();
        ReadResultsMatrix(chart.Matrix, textfile::ReadLines(file), schedule, locale, QDate::currentDate(), trace);
    });
    std::printf("results: %zu players x %zu dates\n", chart.Matrix.PlayerNames.size(), chart.Matrix.DateTexts.size());
    PrintTimes("read and sort (with the trace)", reads, 1.0, "<= 50 ms");

    ResetChartView(chart.View, chart.Width);
    chart.View.FirstDateColumn = int(chart.Matrix.DateTexts.size()) - ShownDateColumns;
    chart.TeamName = "Bench";
    QImage picture(chart.Width, chart.Height, QImage::Format_RGB32);
    const Times redraws = TimesMs(200, [&] {
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        DrawBeepTestResults(canvas, chart, 1, 1, 1);
    });
    PrintTimes("one redraw", redraws, 0.99, "p99 <= 16 ms");

    int row = 0;
    const Times hovers = TimesMs(200, [&] {
        QPainter canvas(&picture);
        const int hovered = LegendPlayerAt(canvas, chart, chart.View.LegendColumnX[std::size_t(row / 5)] + 2,
                                           chart.View.LegendRowY[std::size_t(row % 5)] + 4);
        picture.fill(Qt::white);
        DrawBeepTestResults(canvas, chart, 1, 1, 1);
        DrawHighlitedPlayer(canvas, chart, hovered, 1, 1, 1);
        row = (row + 1) % ChartedPlayers;
    });
    PrintTimes("hover redraw", hovers, 0.99, "p99 <= 16 ms");

    // The real window: Save PDF at 600 dpi, then idle.
    TVelmoraStatisticsWindow window;
    window.Input.ProgramFolder = folder.path() + "/";
    window.Input.TeamFilePath = file;
    window.Input.TeamFileName = "BenchPlayers.txt";
    window.Input.TeamListName = "Bench";
    window.Input.Schedule = schedule;
    window.Input.Locale = locale;
    window.show();
    while (window.RedrawCount == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // Full HD: the window resized back and forth by a few pixels, as a
    // dragged corner does, each time drawn at its new size.
    int step = 0;
    const Times resizes = TimesMs(200, [&] {
        const int drawn = window.RedrawCount;
        window.resize(1920 - (step % 2) * 8, 1080 - (step % 2) * 6);
        ++step;
        while (window.RedrawCount == drawn)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    });
    std::printf("window: %d x %d, chart x %.2f\n", window.width(), window.height(), window.Placement.Scale);
    PrintTimes("resize redraw at 1920 x 1080", resizes, 0.99, "p99 <= 16 ms");
    auto onScreen = [&window](int chartX, int chartY) {
        return (QPointF(chartX, chartY) * window.Placement.Scale + window.Placement.Offset).toPoint() + QPoint(1, 1);
    };
    row = 0;
    const Times windowHovers = TimesMs(200, [&] {
        const ChartView& view = window.Chart.View;
        const QPoint at =
            onScreen(view.LegendColumnX[std::size_t(row / 5)] + 2, view.LegendRowY[std::size_t(row % 5)] + 4);
        window.PaintBox1MouseMove(at.x(), at.y());
        row = (row + 1) % ChartedPlayers;
    });
    if (window.Chart.View.HoveredPlayer != (row + ChartedPlayers - 1) % ChartedPlayers)
        std::printf("hover missed its name: %d\n", window.Chart.View.HoveredPlayer);
    PrintTimes("hover redraw at 1920 x 1080", windowHovers, 0.99, "p99 <= 16 ms");

    window.Chart.View.HoveredPlayer = 5;
    const QString pdf = folder.path() + "/chart.pdf";
    boxes.SaveFile = [&pdf](const QString&, const QString&, const QString&) { return pdf; };
    QElapsedTimer pdfTimer;
    pdfTimer.start();
    window.SavePdfClick();
    std::printf("600 dpi PDF: %.0f ms, %lld bytes (target <= 2000 ms)\n", double(pdfTimer.nsecsElapsed()) * 1e-6,
                (long long)QFile(pdf).size());

    const QString report = folder.path() + "/report.pdf";
    boxes.SaveFile = [&report](const QString&, const QString&, const QString&) { return report; };
    std::vector<int> everyone(window.Chart.Matrix.PlayerNames.size());
    for (std::size_t r = 0; r < everyone.size(); ++r)
        everyone[r] = int(r);
    QElapsedTimer reportTimer;
    const double reportCpu = benchclock::ThreadCpuSeconds();
    reportTimer.start();
    window.SavePlayerReports(everyone, QString());
    std::printf("team report of %zu players: %.0f ms wall, %.0f ms CPU, %lld bytes (target <= 3000 ms)\n",
                everyone.size(), double(reportTimer.nsecsElapsed()) * 1e-6,
                (benchclock::ThreadCpuSeconds() - reportCpu) * 1e3, (long long)QFile(report).size());

    const double cpu0 = CpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(int(idleSeconds * 1000), &app, &QApplication::quit);
    app.exec();
    const double wall = double(idle.nsecsElapsed()) * 1e-9;
    std::printf("open and idle for %.1f s: CPU %.2f %% of one core (target <= 1 %%)\n", wall,
                100.0 * (CpuSeconds() - cpu0) / wall);
    return 0;
}
