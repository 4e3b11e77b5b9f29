// The results chart: exact geometry from recorded lines, colours and the
// highlight from pixels of a picture (never text pixels), and the
// arithmetic of zoom clicks and printed scales.

#include "statistics/results_chart.h"
#include "statistics_fixture.h"
#include "track/drawing.h"
#include "track/recording_canvas.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <set>

using namespace statsfixture;

namespace {

// The line recorder, quiet about the text it does not record.
class ChartRecorder : public RecordingCanvas {
public:
    // The device hands out its one engine; the engine is mutable because this override is const,
    // yet the painter needs a non-const pointer to draw through.
    QPaintEngine* paintEngine() const override { return &engine_; }
    // Lines come back in the order the painter drew them, each with its colour and width, so the
    // tests can check positions within that order.
    const std::vector<RecordedLine>& Lines() const { return engine_.Lines; }

private:
    // An engine whose drawPath does nothing, so anything that reaches it as a path is neither
    // drawn nor recorded and only straight lines remain in Lines.
    struct TextIgnoringEngine : RecordingEngine {
        void drawPath(const QPainterPath&) override {}
    };
    mutable TextIgnoringEngine engine_;
};

// A chart of the given rows of scores over as many dates.
StatisticsChart ChartOf(const std::vector<std::vector<float>>& rows, std::size_t dates = 0)
{
    // One date column is made per score of the longest row, unless the dates argument asks for
    // more; the view is then reset to the chart's width, so callers start from the full range and
    // zoom or shift columns on the copy they get back.
    StatisticsChart chart;
    chart.TeamName = "Tigers";
    // dates only grows: ChartOf(rows, 3) with rows of two scores gives three columns, the third
    // one empty for every row.
    for (const auto& row : rows)
        dates = std::max(dates, row.size());
    // The date texts are consecutive days from one start, so their order is the column order.
    for (std::size_t c = 0; c < dates; ++c)
        chart.Matrix.DateTexts.push_back(QDate(2026, 1, 1).addDays(qint64(c)).toString("dd/MM/yyyy").toStdString());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        chart.Matrix.PlayerNames.push_back("P" + std::to_string(r));
        std::vector<float> scores = rows[r];
        // Short rows are padded with 0, the value a cell has when it holds no result.
        scores.resize(dates, 0.0f);
        chart.Matrix.Scores.push_back(scores);
        std::vector<std::string> texts;
        // Only nonzero scores get the sample result text; zero cells keep an empty text.
        for (float v : scores)
            texts.push_back(v == 0.0f ? std::string() : "8:5 1340 42.35");
        chart.Matrix.ResultTexts.push_back(texts);
    }
    ResetChartView(chart.View, chart.Width);
    return chart;
}

// The chart is drawn into a recorder at one scale for both axes and the given pen width; end()
// finishes the painter before the lines are read.
std::vector<RecordedLine> Recorded(const StatisticsChart& chart, int scale = 1, int pen = 1)
{
    ChartRecorder device;
    QPainter canvas(&device);
    DrawBeepTestResults(canvas, chart, scale, scale, pen);
    canvas.end();
    return device.Lines();
}

// Keeps the lines of one exact colour in drawing order, so an index into the result still follows
// the painter's order within that colour.
std::vector<QLine> LinesOf(const std::vector<RecordedLine>& lines, const QColor& colour)
{
    std::vector<QLine> found;
    for (const RecordedLine& l : lines)
        if (l.Colour == colour)
            found.push_back(l.Line);
    return found;
}

bool Has(const std::vector<QLine>& lines, const QLine& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The chart is painted on a white RGB32 image at scale and pen 1, so pixels match the chart's own
// coordinates; the highlighted row is drawn on top only when highlight is 0 or more.
QImage Picture(const StatisticsChart& chart, int highlight = -1, int height = ChartPictureHeight)
{
    QImage picture(chart.Width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    DrawBeepTestResults(canvas, chart, 1, 1, 1);
    if (highlight >= 0)
        DrawHighlitedPlayer(canvas, chart, highlight, 1, 1, 1);
    return picture;
}

// The colour the stage and date grid lines are recorded and painted with.
const QColor Silver(192, 192, 192);

} // namespace

// Coordinates in these tests follow the chart's fixed layout: the plot box runs from x 40 to 825
// with its bottom at y 440, and date columns start at x 75, 35 apart.
class TestResultsChart : public QObject {
    Q_OBJECT
private slots:
    void stageGridAndBox_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QList<int>>("stageYs");
        // The full view's scale reaches stage 21, room for results beyond 20.
        QTest::newRow("full range") << 20 << QList<int>{440, 420, 400, 380, 360, 340, 320, 300, 280, 260, 240,
                                                        220, 200, 180, 160, 140, 120, 100, 80,  60,  40,  20};
        // ZoomAtStage(10) shows the five stages 8 to 12 at 100 pixels each, so their lines stand
        // 100 apart from 440 up to 40.
        QTest::newRow("zoomed on 8 to 12") << 12 << QList<int>{440, 340, 240, 140, 40};
        // Zooming at 19 shows 17 to 21, the top of the scale, with the same spacing.
        QTest::newRow("zoomed on 17 to 21") << 21 << QList<int>{440, 340, 240, 140, 40};
    }

    void stageGridAndBox()
    {
        QFETCH(int, top);
        QFETCH(QList<int>, stageYs);
        StatisticsChart chart = ChartOf({});
        // The full view needs no zoom; the other rows zoom two stages below their top stage, the
        // middle of a five-stage window.
        if (top != 20)
            ZoomAtStage(chart.View, top - 2);
        const std::vector<QLine> silver = LinesOf(Recorded(chart), Silver);
        // The horizontal stage lines come first, then exactly 22 vertical date lines, one per
        // column a full chart can show.
        QCOMPARE(silver.size(), std::size_t(stageYs.size() + 22));
        // Each stage line spans the whole box width, from 40 to 825.
        for (int i = 0; i < stageYs.size(); ++i)
            QCOMPARE(silver[std::size_t(i)], QLine(40, stageYs[i], 825, stageYs[i]));
        // The last stage line is the top of the plot: 20 in the full view, 40 when zoomed.
        const int plotTop = stageYs.back();
        // Vertical line k stands at 35k + 40, so 75 for the first column and 810 for the 22nd,
        // each from the plot top to 440.
        for (int k = 1; k <= 22; ++k)
            QCOMPARE(silver[std::size_t(stageYs.size() + k - 1)], QLine(35 * k + 40, plotTop, 35 * k + 40, 440));
        const std::vector<QLine> black = LinesOf(Recorded(chart), Qt::black);
        // The four box edges are black and close the plot on all sides.
        for (const QLine& edge : {QLine(40, plotTop, 825, plotTop), QLine(40, plotTop, 40, 440),
                                  QLine(40, 440, 825, 440), QLine(825, plotTop, 825, 440)})
            QVERIFY(Has(black, edge));
    }

    void printedScalesStretchEveryCoordinate()
    {
        // At scale 5 and pen 2, the box top from (40, 20) to (825, 20) must become (200, 100) to
        // (4125, 100), drawn two wide.
        const std::vector<RecordedLine> lines = Recorded(ChartOf({}), 5, 2);
        bool boxTop = false;
        for (const RecordedLine& l : lines)
            if (l.Line == QLine(200, 100, 4125, 100) && l.Colour == Qt::black && l.Width == 2)
                boxTop = true;
        QVERIFY(boxTop);
    }

    // Results beyond stage 20 stand apart above its line, and keep their
    // markers when zoomed near the top.
    void resultsAboveStageTwenty()
    {
        StatisticsChart chart = ChartOf({{20.0f, 20.5f, 21.0f}});
        // In the full view each stage is 20 pixels up from 440: 20 gives 40, 20.5 gives 30 and 21
        // gives 20, above stage 20's line.
        QCOMPARE(ScoreY(chart.View, 20.0f), 40);
        QCOMPARE(ScoreY(chart.View, 20.5f), 30);
        QCOMPARE(ScoreY(chart.View, 21.0f), 20);
        // -1 checks the full view first; 19 then zooms to stages 17 to 21 for the second pass.
        for (int zoomAt : {-1, 19}) {
            if (zoomAt >= 0)
                ZoomAtStage(chart.View, zoomAt);
            const std::vector<QLine> black = LinesOf(Recorded(chart), Qt::black);
            for (int c = 0; c < 3; ++c) {
                const int x = DateColumnX(chart.View, c);
                const int y = ScoreY(chart.View, chart.Matrix.Scores[0][std::size_t(c)]);
                // Row 0's marker is a black diagonal cross running from 3 below-left to 4
                // above-right of its point.
                QVERIFY2(Has(black, QLine(x - 3, y + 3, x + 4, y - 4)), qPrintable(QString("%1 %2").arg(c).arg(y)));
            }
        }
        QCOMPARE(chart.View.TopStage, 21);
        // Zoomed, stage 17 sits at 440 and each stage is 100 pixels: 20.5 is 3.5 stages up, 440 -
        // 350 = 90.
        QCOMPARE(ScoreY(chart.View, 20.5f), 40 + 50);
    }

    // Every label of a highlighted player is joined to its point, however far
    // the crowd moved it.
    void labelsAreJoinedToTheirPoints()
    {
        // Forty players whose labels crowd into the same columns.
        StatisticsChart chart = BusyChart(40);
        ChartRecorder device;
        QPainter canvas(&device);
        DrawHighlitedPlayer(canvas, chart, 7, 1, 1, 1);
        // ResultLabelBoxes gives row 7 one box per shown result, in column order from
        // FirstDateColumn.
        const std::vector<QRect> boxes = ResultLabelBoxes(canvas, chart, 7, 1, 1);
        canvas.end();
        // The leader lines are the dark grey ones, one per label and in the same order as the
        // boxes.
        const std::vector<QLine> leaders = LinesOf(device.Lines(), QColor(64, 64, 64));
        QCOMPARE(leaders.size(), boxes.size());
        int far = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Box i belongs to the i-th shown column, so its column is FirstDateColumn + i.
            const int c = chart.View.FirstDateColumn + int(i);
            const QPoint point(DateColumnX(chart.View, c), ScoreY(chart.View, chart.Matrix.Scores[7][std::size_t(c)]));
            QCOMPARE(leaders[i].p1(), point);
            const QPoint end = leaders[i].p2();
            // The leader ends inside its box and on one of its edges, unless the box already
            // covers the point.
            QVERIFY(boxes[i].contains(end));
            QVERIFY(end.x() == boxes[i].left() || end.x() == boxes[i].right() || end.y() == boxes[i].top() ||
                    end.y() == boxes[i].bottom() || boxes[i].contains(point));
            // A leader longer than 20 pixels in taxicab distance marks a label moved away from its
            // point; at least one must occur for moved labels to be tested at all.
            far += (end - point).manhattanLength() > 20;
        }
        QVERIFY2(far > 0, "the crowded chart moves some label away");
    }

    void markers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QList<QLine>>("lines");
        // DrawGraphPoint at (100, 100): each row lists its marker's lines in drawing order, all in
        // the row's colour.
        QTest::newRow("row 0: black diagonal cross")
            << 0 << 1 << QColor(0, 0, 0) << QList<QLine>{QLine(97, 103, 104, 96), QLine(103, 103, 96, 96)};
        // Scaling multiplies each arm, so 3 and 4 become 15 and 20: the upright bar runs from
        // (100, 115) to (100, 80).
        QTest::newRow("row 6: red upright cross, scaled 5")
            << 6 << 5 << PlayerColour(6) << QList<QLine>{QLine(100, 115, 100, 80), QLine(115, 100, 80, 100)};
        QTest::newRow("row 8: black square") << 8 << 1 << QColor(0, 0, 0)
                                             << QList<QLine>{QLine(97, 103, 103, 103), QLine(103, 103, 103, 97),
                                                             QLine(103, 97, 97, 97), QLine(97, 97, 97, 103)};
        QTest::newRow("row 22: star") << 22 << 1 << PlayerColour(22)
                                      << QList<QLine>{QLine(97, 103, 104, 96), QLine(103, 103, 96, 96),
                                                      QLine(100, 103, 100, 96), QLine(103, 100, 96, 100)};
        QTest::newRow("row 39: grey diamond") << 39 << 1 << QColor(127, 127, 127)
                                              << QList<QLine>{QLine(100, 96, 104, 100), QLine(104, 100, 100, 104),
                                                              QLine(100, 104, 96, 100), QLine(96, 100, 100, 96)};
        // Row 40 and beyond draw no marker at all.
        QTest::newRow("row 40: none") << 40 << 1 << QColor(0, 0, 0) << QList<QLine>{};
    }

    void markers()
    {
        QFETCH(int, row);
        QFETCH(int, scale);
        QFETCH(QColor, colour);
        QFETCH(QList<QLine>, lines);
        ChartRecorder device;
        QPainter canvas(&device);
        // The same scale for x and y, centred on (100, 100).
        DrawGraphPoint(canvas, scale, scale, 100, 100, row);
        canvas.end();
        // The count first, so the indexed checks below cannot run past the expected list.
        QCOMPARE(device.Lines().size(), std::size_t(lines.size()));
        for (std::size_t i = 0; i < device.Lines().size(); ++i) {
            QCOMPARE(device.Lines()[i].Line, lines[qsizetype(i)]);
            QCOMPARE(device.Lines()[i].Colour, colour);
        }
    }

    // Every charted player has his own colour and marker; neighbours differ
    // in both; every colour stands out on white (3:1) and from the
    // highlight's yellow.
    void paletteTellsEveryPlayerApart()
    {
        // Relative luminance: each sRGB channel is linearised, then weighted 0.2126, 0.7152 and
        // 0.0722.
        auto luminance = [](const QColor& c) {
            auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        std::set<std::pair<QRgb, int>> pairs;
        for (int row = 0; row < ChartedPlayers; ++row) {
            const QColor colour = PlayerColour(row);
            // Contrast with white, whose luminance is 1, is (1 + 0.05) / (L + 0.05); black gives
            // 21, and every colour must reach 3.
            QVERIFY2(1.05 / (luminance(colour) + 0.05) >= 3.0, qPrintable(colour.name()));
            // Pure yellow is the highlight band's colour, so no player may be drawn in it.
            QVERIFY(colour != QColor(255, 255, 0));
            // Each colour is paired with row % 5, the key this test uses for the marker; any two
            // rows sharing both would leave the set smaller than ChartedPlayers.
            pairs.insert({colour.rgb(), row % 5});
            // Neighbouring rows always differ in row % 5, so only their colours need a check here.
            if (row > 0)
                QVERIFY2(PlayerColour(row - 1) != colour, qPrintable(QString::number(row)));
        }
        QCOMPARE(pairs.size(), std::size_t(ChartedPlayers));
    }

    void datesSpacedByRealTime_data()
    {
        QTest::addColumn<QList<int>>("dayOffsets"); // from 1 January 2026; -1 for no calendar date
        QTest::addColumn<bool>("realTime");
        QTest::addColumn<QList<int>>("xs");
        // Evenly, the columns stand 35 apart from 75; by real time the 188-day span fills the 105
        // pixels from 75 to 180, so day 7 lands at 75 + 105 × 7 / 188 ≈ 78.9, drawn at 79, and day
        // 181 at about 176.1, drawn at 176.
        QTest::newRow("even") << QList<int>{0, 7, 181, 188} << false << QList<int>{75, 110, 145, 180};
        // A six-month gap looks long: the first and last keep their places.
        QTest::newRow("by real time") << QList<int>{0, 7, 181, 188} << true << QList<int>{75, 79, 176, 180};
        // One column without a calendar day puts the whole chart back to even spacing.
        QTest::newRow("a date that is none: even")
            << QList<int>{0, 7, 181, -1} << true << QList<int>{75, 110, 145, 180};
        // A single date has no span to divide and stays at the first column.
        QTest::newRow("one day only: even") << QList<int>{3} << true << QList<int>{75};
    }

    void datesSpacedByRealTime()
    {
        QFETCH(QList<int>, dayOffsets);
        QFETCH(bool, realTime);
        QFETCH(QList<int>, xs);
        StatisticsChart chart = ChartOf({std::vector<float>(std::size_t(dayOffsets.size()), 8.0f)});
        // -1 in the data becomes NoCalendarDay; other offsets become Julian days.
        for (int offset : dayOffsets)
            chart.View.DateDays.push_back(offset < 0 ? NoCalendarDay : QDate(2026, 1, 1).toJulianDay() + offset);
        chart.View.RealTimeSpacing = realTime;
        QList<int> shown;
        for (int c = 0; c < dayOffsets.size(); ++c)
            shown << DateColumnX(chart.View, c);
        QCOMPARE(shown, xs);
        // The markers and, by real time, the date lines stand at those places.
        const std::vector<RecordedLine> lines = Recorded(chart);
        const std::vector<QLine> silver = LinesOf(lines, Silver);
        for (int x : xs) {
            QVERIFY(Has(LinesOf(lines, Qt::black), QLine(x - 3, 283, x + 4, 276)));
            // In real-time mode each date also gets a silver line from the plot top at 20 down to
            // 440.
            if (realTime)
                QVERIFY(Has(silver, QLine(x, 20, x, 440)));
        }
    }

    void playerLineBridgesGapsAndRunsAlongTheEdge()
    {
        // Scores 8.5, 0, 9 and 19.5 in the columns at x 75, 110, 145 and 180 give y 270, none, 260
        // and 50.
        StatisticsChart chart = ChartOf({{8.5f, 0.0f, 9.0f, 19.5f}});
        std::vector<QLine> black = LinesOf(Recorded(chart), Qt::black);
        // The zero in column 1 is bridged: the line joins column 0 straight to column 2.
        QVERIFY(Has(black, QLine(75, 270, 145, 260)));
        QVERIFY(Has(black, QLine(145, 260, 180, 50)));

        ZoomAtStage(chart.View, 10); // stages 8 to 12
        black = LinesOf(Recorded(chart), Qt::black);
        // Zoomed, 9 is one 100-pixel stage above 8, at y 340; 19.5 lies above 12 and is clamped to
        // the top edge at 40, where a cross would begin 3 pixels lower, at y 43, which the loop
        // below checks is absent.
        QVERIFY(Has(black, QLine(145, 340, 180, 40)));
        // No marker at the clamped point on the top edge.
        for (const QLine& l : black)
            QVERIFY2(!(l.p1() == QPoint(180 - 3, 43) || l.p1() == QPoint(180 + 3, 43)), "marker drawn out of window");
    }

    void onlyFortyPlayersAndExistingColumnsAreDrawn()
    {
        // 45 rows of two scores over three dates, so the third column is empty for everyone.
        std::vector<std::vector<float>> rows(45, std::vector<float>{5.0f, 6.0f});
        StatisticsChart chart = ChartOf(rows, 3);
        chart.View.FirstDateColumn = 1;
        // Starting at column 1, the chart still has something to draw.
        QVERIFY(!Recorded(chart).empty());
        chart.View.FirstDateColumn = 30; // past the last date: an empty chart
        const std::vector<QLine> grey = LinesOf(Recorded(chart), QColor(127, 127, 127));
        // Rows 7, 15, 23, 31 and 39 share row % 5 with rows 22, 0, 8, 6 and 39 of markers, whose
        // star, diagonal cross, square, upright cross and diamond take 4, 2, 4, 2 and 4 lines.
        QCOMPARE(grey.size(), std::size_t(4 + 2 + 4 + 2 + 4)); // the legend markers of rows 7, 15, 23, 31, 39
        // Rows past the charted forty are given black, and row 40 and above draw no marker, as
        // markers shows.
        QCOMPARE(PlayerColour(44), QColor(Qt::black));
    }

    void pixels()
    {
        // Only row 6 has results: 10 in the first column and 12 in the fourth, one line from (75,
        // 240) to (180, 200).
        StatisticsChart chart = ChartOf({{}, {}, {}, {}, {}, {}, {10.0f, 0.0f, 0.0f, 12.0f}});
        const QImage plain = Picture(chart);
        // Stage 5 is y 440 - 5 × 20 = 340.
        QCOMPARE(plain.pixelColor(60, 340), Silver); // stage 5, solid
        int silverDots = 0;
        // Stage 1 at y 420 is dotted, so only part of the 34 pixels between the box edge and the
        // first date line are silver.
        for (int x = 41; x < 75; ++x)
            silverDots += plain.pixelColor(x, 420) == Silver; // stage 1, dotted
        QVERIFY2(silverDots > 10 && silverDots < 24, qPrintable(QString::number(silverDots)));
        // Points on the left, right, top and bottom box edges.
        for (const QPoint edge : {QPoint(40, 200), QPoint(825, 200), QPoint(400, 20), QPoint(400, 440)})
            QCOMPARE(plain.pixelColor(edge), QColor(Qt::black));
        // Row 6's upright cross at (75, 240) reaches 3 pixels down, so (75, 242) is on it.
        QCOMPARE(plain.pixelColor(75, 242), PlayerColour(6)); // row 6's marker at stage 10
        // Without the highlight, the area just beside the line stays white.
        QCOMPARE(plain.pixelColor(150, 215), QColor(Qt::white));

        // Highlighting row 6 paints a yellow band along its line, with the line itself still in
        // the row's colour.
        const QImage highlighted = Picture(chart, 6);
        // Between (75, 240) and (180, 200) the line passes x = 150 at y = 211.4.
        QCOMPARE(highlighted.pixelColor(150, 215), QColor(255, 255, 0)); // the band beside the line
        // The line may land on either pixel row next to 211.4.
        QVERIFY(highlighted.pixelColor(150, 211) == PlayerColour(6) ||
                highlighted.pixelColor(150, 212) == PlayerColour(6));
    }

    // A team of 1 or 40 players with 30 dates of wide date texts, results
    // from stage 1 to stage 21 (juniors low, a finisher above the scale).
    static StatisticsChart BusyChart(int players)
    {
        std::vector<std::vector<float>> rows;
        for (int p = 0; p < players; ++p) {
            std::vector<float> row;
            for (int d = 0; d < 30; ++d)
                row.push_back(d % 7 == 0 ? 21.0f : float(1 + (p + d) % 20) + 0.4f);
            rows.push_back(row);
        }
        StatisticsChart chart = ChartOf(rows);
        // Dates from another start, each ten characters in the dd/MM/yyyy form.
        for (std::size_t c = 0; c < chart.Matrix.DateTexts.size(); ++c)
            chart.Matrix.DateTexts[c] = QDate(2026, 2, 1).addDays(qint64(c)).toString("dd/MM/yyyy").toStdString();
        // Every cell gets the same long result text, so labels are as wide as they get.
        for (auto& texts : chart.Matrix.ResultTexts)
            for (auto& text : texts)
                text = "20:8 2080 78.00";
        // One test tag for every cell, so no label adds a tag line.
        chart.Matrix.TestTags.assign(rows.size(), std::vector<std::string>(30, "Standard_Beeptest_Script"));
        // Shows the last 22 of 30 columns, 8 to 29.
        chart.View.FirstDateColumn = 30 - 22;
        return chart;
    }

    void layout_data()
    {
        QTest::addColumn<int>("players");
        QTest::newRow("one player") << 1;
        QTest::newRow("forty players") << 40;
    }

    // No legend box covers the plot: the plot's pixels are the same with
    // and without the legend.
    void layout()
    {
        QFETCH(int, players);
        StatisticsChart chart = BusyChart(players);
        const QImage withLegend = Picture(chart);
        chart.ShowLegend = false;
        const QImage without = Picture(chart);
        chart.ShowLegend = true;
        // Pixel rows 0 to PlotBottom + 1 across the full width; any legend drawing that reached
        // into them would show as a difference.
        const QRect plot(0, 0, chart.Width, PlotBottom + 2);
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                QVERIFY2(withLegend.pixel(x, y) == without.pixel(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));

        // The image serves only as the painter's device for the measuring calls below.
        QImage picture(chart.Width, chart.Height, QImage::Format_RGB32);
        QPainter canvas(&picture);
        const QRect inside(0, 0, chart.Width, chart.Height);
        const std::vector<QPolygonF> dates = DateLabelOutlines(canvas, chart, 1, 1);
        // One date label for each of the 22 shown columns.
        QCOMPARE(dates.size(), std::size_t(22));
        const std::vector<QRect> legend = LegendBoxes(canvas, chart, 1, 1);
        // One legend box per player, up to forty.
        QCOMPARE(legend.size(), std::size_t(players));
        for (std::size_t i = 0; i < dates.size(); ++i) {
            QVERIFY2(QRectF(inside).contains(dates[i].boundingRect()), qPrintable(QString::number(i)));
            QVERIFY(dates[i].boundingRect().top() > PlotBottom);
            // Neighbouring date labels may not touch, nor may any date label overlap a legend box.
            if (i > 0)
                QVERIFY2(!dates[i].intersects(dates[i - 1]),
                         qPrintable(QString("dates %1 and %2 touch").arg(i - 1).arg(i)));
            for (const QRect& box : legend)
                QVERIFY(!dates[i].intersects(QPolygonF(QRectF(box))));
        }
        // Legend boxes lie inside the picture and wholly below the plot.
        for (const QRect& box : legend)
            QVERIFY(inside.contains(box) && box.top() > PlotBottom);
        // The first and last rows cover both a lone player and the crowded bottom of the legend.
        for (int row : {0, players - 1}) {
            const std::vector<QRect> labels = ResultLabelBoxes(canvas, chart, row, 1, 1);
            // Each row gets a label for every one of its 22 shown results, inside the picture and
            // no lower than PlotBottom.
            QCOMPARE(labels.size(), std::size_t(22));
            for (const QRect& box : labels)
                QVERIFY2(inside.contains(box) && box.bottom() <= PlotBottom,
                         qPrintable(QString("%1,%2").arg(box.x()).arg(box.y())));
        }
        // The stage 21 result has its marker, on the top edge.
        const std::vector<RecordedLine> lines = Recorded(chart);
        // Column 28 scores 21; in the full view that is y 20, the top edge, so the cross spans
        // from 23 up to 16.
        const int x = DateColumnX(chart.View, 28); // 28 % 7 == 0
        QVERIFY(Has(LinesOf(lines, Qt::black), QLine(x - 3, 23, x + 4, 16)));
    }

    void datesStayApartOnThePrintedPage()
    {
        StatisticsChart chart = BusyChart(40);
        // Setting 600 dots per inch, converted to dots per metre, makes text measure as it would
        // on a 600 dpi page.
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(int(600 / 0.0254));
        device.setDotsPerMeterY(int(600 / 0.0254));
        QPainter canvas(&device);
        // For this page the scales come out at 7 and 9, as pageScales shows.
        const PageScales scales = ChartPageScales(6851, 4792, chart.Width, chart.Height);
        const std::vector<QPolygonF> dates = DateLabelOutlines(canvas, chart, scales.ScaleX, scales.ScaleY);
        // The page area is the chart's size multiplied by those scales.
        const QRectF page(0, 0, chart.Width * scales.ScaleX, chart.Height * scales.ScaleY);
        const std::vector<QRect> legend = LegendBoxes(canvas, chart, scales.ScaleX, scales.ScaleY);
        for (std::size_t i = 0; i < dates.size(); ++i) {
            QVERIFY(page.contains(dates[i].boundingRect()));
            QVERIFY(i == 0 || !dates[i].intersects(dates[i - 1]));
            // Every date label ends above the first legend box.
            QVERIFY(dates[i].boundingRect().bottom() < legend.front().top());
        }
    }

    void theHighlightShowsUnitsAndTheTest()
    {
        StatisticsChart chart = BusyChart(1);
        // A shorter result in column 10 to check how a label splits its text.
        chart.Matrix.ResultTexts[0][10] = "3:4 340 28.00";
        // All shown results of one test: the test is named once, by the name.
        QCOMPARE(RowTestTag(chart, 0), std::string("Standard_Beeptest_Script"));
        // The stage and laps are joined by a middle dot, the distance gets metres and the last
        // number ml/kg/min.
        QCOMPARE(ResultLabelLines(chart, 0, 10), (std::vector<std::string>{"3:4 \u00B7 340 m", "28.00 ml/kg/min"}));
        // One different tag makes the row mixed: RowTestTag is then empty and each label adds its
        // own tag with underscores shown as spaces.
        chart.Matrix.TestTags[0][11] = "Practice_4m_Script";
        QCOMPARE(RowTestTag(chart, 0), std::string());
        QCOMPARE(ResultLabelLines(chart, 0, 10),
                 (std::vector<std::string>{"3:4 \u00B7 340 m", "28.00 ml/kg/min", "Standard Beeptest Script"}));
        QCOMPARE(ResultLabelLines(chart, 0, 11),
                 (std::vector<std::string>{"20:8 \u00B7 2080 m", "78.00 ml/kg/min", "Practice 4m Script"}));
    }

    void theStageAxisHasItsTitle()
    {
        // The stage axis title sits left of the box: the strip x 0 to 18, y 200 to 279 must hold
        // more than 20 dark pixels.
        const QImage picture = Picture(ChartOf({{5.0f}}));
        int dark = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 0; x < 19; ++x)
                dark += qGray(picture.pixel(x, y)) < 128;
        QVERIFY(dark > 20);
    }

    void shortenedNamesStayDistinct()
    {
        StatisticsChart chart = ChartOf({{5.0f}, {5.0f}, {5.0f}, {5.0f}});
        chart.Matrix.PlayerNames = {"Alexander Thompson", "Alexander Thomas", "Alexander Thompson-Smythe", "Bo"};
        QImage picture(chart.Width, chart.Height, QImage::Format_RGB32);
        QPainter canvas(&picture);
        // The shortened legend texts at scale 1, one per row.
        const std::vector<std::string> names = LegendNames(canvas, chart, 1);
        const std::set<std::string> distinct(names.begin(), names.end());
        // Shortening must not make two names the same.
        QCOMPARE(distinct.size(), names.size());
        for (std::size_t r = 0; r < 3; ++r) {
            QVERIFY2(names[r] != chart.Matrix.PlayerNames[r], names[r].c_str());
            // Each of the three long names is changed and fits 103 - 14 = 89 pixels in ChartFace
            // at size 15.
            QVERIFY(TextExtent(canvas, names[r], ChartFace, 15).width() <= 103 - 14);
        }
        // A name that already fits is left unchanged.
        QCOMPARE(names[3], std::string("Bo"));
        // Each keeps its surname where it fits.
        QVERIFY2(QByteArray::fromStdString(names[1]).endsWith("\u2026Thomas"), names[1].c_str());
        // The painter is ended before Picture draws on a painter of its own.
        canvas.end();

        // The highlight shows the whole name, wider than its legend text.
        const QImage highlighted = Picture(chart, 1);
        // y 526 is the second legend row, as legend shows; the rightmost yellow pixel from x 60
        // onward marks where the band ends.
        int right = 0;
        for (int x = 60; x < chart.Width; ++x)
            if (highlighted.pixelColor(x, 526) == QColor(255, 255, 0))
                right = x;
        // The band must be at least as wide as the full name, less one pixel, so the highlight is
        // not held to the legend's width limit.
        QVERIFY2(right - 60 >= TextExtent(canvas, chart.Matrix.PlayerNames[1], ChartFace, 15).width() - 1,
                 qPrintable(QString::number(right)));
    }

    void legend()
    {
        StatisticsChart chart = ChartOf({{5.0f}, {5.0f}});
        chart.Matrix.PlayerNames[1] = "Bartholomew Fitzwilliam-Montgomery";
        // A picture of chart size, used only for text measurement.
        QImage picture(865, 600, QImage::Format_RGB32);
        QPainter canvas(&picture);
        // A name that fits comes back whole.
        QCOMPARE(LegendName(canvas, chart, 0, 1), std::string("P0"));
        const std::string cut = LegendName(canvas, chart, 1, 1);
        // A cut name is shorter and ends in an ellipsis, within the same 89-pixel limit.
        QVERIFY(cut.size() < chart.Matrix.PlayerNames[1].size() && cut.ends_with("\u2026"));
        QVERIFY(TextExtent(canvas, cut, ChartFace, 15).width() <= 103 - 14);

        // Legend rows sit at y 506 and 526 for players 0 and 1; x 62 lies inside a name.
        QCOMPARE(LegendPlayerAt(canvas, chart, 62, 506), 0);
        QCOMPARE(LegendPlayerAt(canvas, chart, 62, 526), 1);
        // x 60 lies on the box edge, which does not count as inside.
        QCOMPARE(LegendPlayerAt(canvas, chart, 60, 506), -1); // strictly inside
        // y 519 falls in the gap between the two rows.
        QCOMPARE(LegendPlayerAt(canvas, chart, 62, 519), -1); // between two names
        // A point in the plot finds no player.
        QCOMPARE(LegendPlayerAt(canvas, chart, 300, 200), -1);
    }

    void stageClicked_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("stage");
        // StageClicked counts (440 - y) / 20 stages and rounds halves to the even stage: 40 gives
        // 20 and 440 gives 0.
        QTest::newRow("top") << 40 << 20;
        QTest::newRow("bottom") << 440 << 0;
        // 450 is -0.5 stages and rounds to 0; 452 is -0.6 and gives -1.
        QTest::newRow("half below the bottom goes to the even stage") << 450 << 0;
        QTest::newRow("below") << 452 << -1;
        // 250 is 190 / 20 = 9.5 stages up and rounds to 10; 270 is 8.5 and rounds to 8.
        QTest::newRow("half between 10 and 11") << 250 << 10;
        QTest::newRow("half between 8 and 9") << 270 << 8;
        // 20 is 21 stages up, above the box top at 40.
        QTest::newRow("above the box") << 20 << 21;
    }

    void stageClicked()
    {
        QFETCH(int, y);
        QTEST(StageClicked(y), "stage");
    }

    void zoom_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("scale");
        // A click zooms to five stages, two either side, at scale 5: 9 shows 7 to 11.
        QTest::newRow("near 9") << false << 9 << 11 << 7 << 5;
        // Near the bottom the window shifts up to keep five stages: 0 to 4.
        QTest::newRow("near 1") << false << 1 << 4 << 0 << 5;
        // Near the top it shifts down to stay within 21: 17 to 21.
        QTest::newRow("near 20: up to 21") << false << 20 << 21 << 17 << 5;
        QTest::newRow("near 21") << false << 21 << 21 << 17 << 5;
        // 22 and -1 leave the full view as it was: top 20, bottom 0, scale 1.
        QTest::newRow("above the scale: no change") << false << 22 << 20 << 0 << 1;
        // Any click while zoomed returns to the full view, whatever the stage.
        QTest::newRow("zoomed: back to the full view") << true << 3 << 20 << 0 << 1;
        QTest::newRow("outside the stages: no change") << false << -1 << 20 << 0 << 1;
    }

    void zoom()
    {
        QFETCH(bool, zoomed);
        QFETCH(int, stage);
        // A default ChartView is the full view that the no-change rows expect.
        ChartView view;
        if (zoomed)
            ZoomAtStage(view, 12);
        ZoomAtStage(view, stage);
        QTEST(view.TopStage, "top");
        QTEST(view.BottomStage, "bottom");
        QTEST(view.StageScale, "scale");
    }

    void pageScales_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("scaleX");
        QTest::addColumn<int>("scaleY");
        QTest::addColumn<int>("penWidth");
        // The scales are the whole number of times the chart fits: 6851 / 865 ≈ 7.9 gives 7 and
        // 4792 / 489 ≈ 9.8 gives 9, with pen width 3.
        QTest::newRow("A4 landscape, 600 dpi") << QSize(6851, 4792) << 7 << 9 << 3;
        // At about screen size the chart fits once: scales 1 and pen 0.
        QTest::newRow("A4 landscape, screen resolution") << QSize(1097, 767) << 1 << 1 << 0;
        // A page smaller than the chart still gets scale 1, never 0.
        QTest::newRow("smaller than the chart") << QSize(500, 300) << 1 << 1 << 0;
        QTest::newRow("7.63 by 9.82 times the chart") << QSize(6600, 4802) << 7 << 9 << 3;
    }

    void pageScales()
    {
        QFETCH(QSize, page);
        // The chart is 865 by 489 in every row.
        const PageScales scales = ChartPageScales(page.width(), page.height(), 865, 489);
        QTEST(scales.ScaleX, "scaleX");
        QTEST(scales.ScaleY, "scaleY");
        QTEST(scales.PenWidth, "penWidth");
    }
};

QTEST_MAIN(TestResultsChart)
#include "test_results_chart.moc"
