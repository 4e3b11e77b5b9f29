// The drawing helpers: texts at an angle with opaque cells, the font size
// rule, lines and boxes, clearing, and the canvas state kept between painters.

#include "platform/ansi_text.h"
#include "track/drawing.h"
#include "track/recording_canvas.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <cmath>
#include <numbers>

namespace {

QImage WhiteImage(int width = 400, int height = 300)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage& image)
{
    // Starts as a null rectangle and is united with each non-white pixel, so an all-white image
    // gives a null result, which tests check with isNull.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

const QString Face = "DejaVu Sans";

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    void fontPointSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("points");
        // The rows fit size × 0.62 rounded half to even: 70 gives 43.4, so 43, and 25 gives 15.5,
        // which goes to the even 16.
        QTest::newRow("70") << 70 << 43;
        QTest::newRow("17") << 17 << 11;
        QTest::newRow("200") << 200 << 124;
        QTest::newRow("25: 15.5 goes to the even 16") << 25 << 16;
        QTest::newRow("75: 46.5 goes to the even 46") << 75 << 46;
    }
    void fontPointSize()
    {
        QFETCH(int, size);
        QFETCH(int, points);
        QCOMPARE(FontPointSize(size), points);
        // DrawTextAt leaves the canvas with that font.
        QImage image = WhiteImage();
        QPainter canvas(&image);
        DrawTextAt(canvas, "A", 0, 0, 0, Face, size, 0, Qt::black, Qt::white);
        QCOMPARE(canvas.font().pointSize(), points);
    }

    void slantedPositions_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPoint>>("positions");
        // The step is width / count; each later character moves one step right and
        // round(-tan(angle) × step) down: at -30 degrees a step of 10 gives 5.77, rounded to 6, so
        // (60, 46).
        QTest::newRow("-30 descends") << -30 << 20 << 2 << QList<QPoint>{{50, 40}, {60, 46}};
        QTest::newRow("+30 climbs") << 30 << 20 << 2 << QList<QPoint>{{50, 40}, {60, 34}};
        QTest::newRow("step is an integer division") << -30 << 21 << 2 << QList<QPoint>{{50, 40}, {60, 46}};
        // At 45 degrees each step of 10 lifts the next character 10, giving a straight diagonal.
        QTest::newRow("45 three characters") << 45 << 30 << 3 << QList<QPoint>{{50, 40}, {60, 30}, {70, 20}};
        // At 90 degrees the tangent is enormous, and only the first position comes back.
        QTest::newRow("90: later characters lie beyond any canvas") << 90 << 20 << 2 << QList<QPoint>{{50, 40}};
        QTest::newRow("no characters") << -30 << 0 << 0 << QList<QPoint>{};
    }
    void slantedPositions()
    {
        QFETCH(int, angle);
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(QList<QPoint>, positions);
        const std::vector<QPoint> got = SlantedPositions(50, 40, angle, width, count);
        QCOMPARE(QList<QPoint>(got.begin(), got.end()), positions);
    }

    // A slanted text is its characters drawn one by one, each where the
    // slant of the whole text's width puts it.
    void slantedTextDrawsEachCharacterAtItsPlace()
    {
        QImage slanted = WhiteImage();
        QFont font;
        int step = 0;
        {
            QPainter canvas(&slanted);
            DrawTextAt(canvas, "Wo", 50, 40, -30, Face, 30, 0, Qt::black, Qt::yellow);
            font = canvas.font();
            // The step is the whole text's advance shared over its two characters, as
            // SlantedPositions shares the width.
            step = canvas.fontMetrics().horizontalAdvance("Wo") / 2;
        }
        // The same drop SlantedPositions gives; positive, so the second character sits lower.
        const int dy = int(std::lround(-std::tan(-30.0 * std::numbers::pi / 180.0) * step));
        QVERIFY(dy > 0);

        QImage oneByOne = WhiteImage();
        {
            QPainter canvas(&oneByOne);
            DrawTextAt(canvas, "W", 50, 40, 0, Face, 30, 0, Qt::black, Qt::yellow);
            DrawTextAt(canvas, "o", 50 + step, 40 + dy, 0, Face, 30, 0, Qt::black, Qt::yellow);
        }
        // Compared pixel for pixel, so the slanted draw must put each character exactly where two
        // straight draws put it.
        QCOMPARE(slanted, oneByOne);

        QImage straight = WhiteImage();
        {
            QPainter canvas(&straight);
            DrawTextAt(canvas, "Wo", 50, 40, 0, Face, 30, 0, Qt::black, Qt::yellow);
        }
        // Keeps the test from passing if the angle were ignored.
        QVERIFY(slanted != straight);
    }

    void opaqueCellsAndTheRememberedPenAndBrush()
    {
        QImage image = WhiteImage();
        QPainter canvas(&image);
        // The pen and brush set before the text must come back unchanged after DrawTextAt.
        const QPen pen = CanvasPen(Qt::blue, 3);
        canvas.setPen(pen);
        canvas.setBrush(QBrush(Qt::green));
        DrawTextAt(canvas, "Hi", 10, 20, 0, Face, 40, 0, Qt::red, Qt::yellow);

        QCOMPARE(canvas.pen(), pen);
        QCOMPARE(canvas.brush().color(), QColor(Qt::green));
        // 40 × 0.62 = 24.8 rounds to 25 points.
        QCOMPARE(canvas.font().pointSize(), 25);
        const QFontMetrics metrics = canvas.fontMetrics();
        canvas.end();

        // The cell is the text's advance by the font's height, all of it
        // background or text; nothing outside it is touched.
        const QRect cell(10, 20, metrics.horizontalAdvance("Hi"), metrics.height());
        // The cell's top-left is the point given to DrawTextAt, so text is placed by its top, not
        // its baseline.
        QCOMPARE(InkBounds(image), cell);
        int red = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                QVERIFY(image.pixel(x, y) != qRgb(255, 255, 255));
                red += image.pixel(x, y) == qRgb(255, 0, 0);
            }
        // More than 20 red pixels shows the glyphs were drawn over the yellow cell, not only the
        // cell filled.
        QVERIFY(red > 20);
    }

    void emptyTextAtAnAngleDrawsNothing()
    {
        QImage image = WhiteImage();
        QPainter canvas(&image);
        // An empty text has no characters to place at an angle, so nothing, not even a cell,
        // appears.
        DrawTextAt(canvas, "", 10, 20, -30, Face, 40, 0, Qt::red, Qt::yellow);
        canvas.end();
        QVERIFY(InkBounds(image).isNull());
    }

    // A face that is not installed is drawn in its stand-in (Liberation Sans
    // where present, else the default face).
    void faceThatIsNotInstalledFallsBackToItsStandIn()
    {
        QImage image = WhiteImage();
        QPainter canvas(&image);
        DrawTextAt(canvas, "A", 0, 0, 0, "No Such Face Anywhere", 20, 0, Qt::black, Qt::white);
        // Worked out at run time so the test holds with or without Liberation Sans installed.
        const QString standIn =
            QFontDatabase::hasFamily("Liberation Sans") ? QString("Liberation Sans") : QFontInfo(QFont()).family();
        QCOMPARE(QFontInfo(canvas.font()).family(), standIn);

        // An installed face other than the default is used as asked.
        const QString standard = QFontInfo(QFont()).family();
        QString other;
        for (const QString& family : QFontDatabase::families())
            if (family != standard && QFontInfo(QFont(family)).family() == family) {
                other = family;
                break;
            }
        if (other.isEmpty())
            QSKIP("only one font face is installed");
        DrawTextAt(canvas, "A", 0, 0, 0, other, 20, 0, Qt::black, Qt::white);
        QCOMPARE(QFontInfo(canvas.font()).family(), other);
    }

    void windows1252Text()
    {
        // The x after \x93 is not a hex digit, so the escape ends there; a hex digit in its place
        // would join the escape.
        QCOMPARE(ansi::FromAnsi("\x80\x93x\x94\xe9\xff"), QString::fromUtf8("€“x”éÿ"));
        // 0x81 has no Windows-1252 character and decodes to the same code point, which lets ToAnsi
        // give the byte back.
        QCOMPARE(ansi::FromAnsi("\x81"), QString(QChar(0x81)));
    }

    void boxLinesInTheirOrder()
    {
        RecordingCanvas device;
        QPainter canvas(&device);
        DrawBox(canvas, 10, 20, 30, 40);
        canvas.end();
        std::vector<QLine> lines;
        for (const RecordedLine& r : device.Lines())
            lines.push_back(r.Line);
        // Top, left, bottom, right, in that order, each from its first corner.
        QCOMPARE(lines, (std::vector<QLine>{{10, 20, 30, 20}, {10, 20, 10, 40}, {10, 40, 30, 40}, {30, 20, 30, 40}}));
    }

    void aThinLineLeavesOutItsEndPoint()
    {
        QImage image = WhiteImage(20, 10);
        QPainter canvas(&image);
        SetPen(canvas, Qt::black, 1);
        DrawLineBetween(canvas, 2, 5, 8, 5);
        canvas.end();
        // A one-pixel pen from x 2 to x 8 marks x 2 through 7, six pixels; the end point is left
        // out.
        QCOMPARE(InkBounds(image), QRect(2, 5, 6, 1));
    }

    void clearToWhiteLeavesAWhiteBrush()
    {
        QImage image = WhiteImage(30, 20);
        image.fill(Qt::red);
        CanvasState state;
        state.Brush = QBrush(Qt::blue);
        // The state's brush becomes solid white, so later fills through this state paint white.
        ClearToWhite(image, state);
        QVERIFY(InkBounds(image).isNull());
        QCOMPARE(state.Brush.color(), QColor(Qt::white));
        QCOMPARE(state.Brush.style(), Qt::SolidPattern);

        image.fill(Qt::red);
        // The overload without a state clears the image just the same.
        ClearToWhite(image);
        QVERIFY(InkBounds(image).isNull());
    }

    void canvasStateCarriesOverToTheNextPainter()
    {
        QImage image = WhiteImage(30, 20);
        CanvasState state;
        {
            CanvasPainter canvas(image, state);
            // A fresh CanvasState starts with a one-pixel pen.
            QCOMPARE(canvas.pen().width(), 1);
            SetPen(canvas, Qt::red, 5);
            DrawTextAt(canvas, "A", 0, 0, 0, Face, 30, 0, Qt::black, Qt::white);
        }
        CanvasPainter canvas(image, state);
        // The first painter's pen and font reach the second through state; 30 × 0.62 = 18.6 gives
        // 19 points.
        QCOMPARE(canvas.pen().color(), QColor(Qt::red));
        QCOMPARE(canvas.pen().width(), 5);
        QCOMPARE(canvas.font().pointSize(), 19);

        QImage none;
        CanvasPainter idle(none, state);
        // A null image cannot be painted on, so the painter is inactive, yet building it with the
        // state still works.
        QVERIFY(!idle.isActive());
    }
};

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
