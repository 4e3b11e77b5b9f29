// The gym display's picture as runners see it from the far line: frames
// drawn into images of a projector's and a television's size, and the ink
// of each text measured in its place; and what a tile too narrow for a
// player's name shows.

#include "gym/gym_painting.h"
#include "support/ink_height.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>

using testsupport::InkHeight;

namespace {

QImage Picture(const GymLayout& layout, const GymFrame& frame)
{
    QImage image(layout.Size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintGym(painter, layout, frame, QRect(QPoint(0, 0), layout.Size));
    painter.end();
    if (qEnvironmentVariableIsSet("KV_GYM_PICTURES"))
        image.save(qEnvironmentVariable("KV_GYM_PICTURES") + QString("/gym-%1x%2-%3.png")
                                                                 .arg(layout.Size.width())
                                                                 .arg(layout.Size.height())
                                                                 .arg(QString::fromStdString(frame.State)));
    return image;
}

GymFrame Lapping(const std::string& state)
{
    GymFrame frame;
    frame.Level = "12";
    frame.Shuttle = "10";
    frame.State = state;
    frame.TimeRun = "10:41";
    frame.Distance = "1480 m";
    frame.Speed = "14.0 km/h";
    frame.NextBeep = "beep in 3 s";
    frame.StillRunning = "18 of 30 still running";
    frame.LapLeft = 0.6;
    for (int k = 0; k < 30; ++k)
        frame.Players.push_back(
            {"PLAYER" + std::to_string(k), k >= 18, k >= 18 ? "9:4  1520 m" : "", std::to_string(k + 1)});
    return frame;
}

QString Share(int pixels, int height)
{
    return QString("%1 px, %2 % of %3").arg(pixels).arg(100.0 * pixels / height, 0, 'f', 1).arg(height);
}

} // namespace

class TestGymPicture : public QObject {
    Q_OBJECT
private slots:
    void sizesReadableFromTheFarLine_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("projector 1920x1080") << QSize(1920, 1080);
        QTest::newRow("television 1280x720") << QSize(1280, 720);
    }
    // The level and shuttle digits fill 35-40 % of the height, every state
    // line's capitals at least 20 %, and a rest's countdown is as large as
    // the digits.
    void sizesReadableFromTheFarLine()
    {
        QFETCH(QSize, size);
        const int h = size.height();
        const GymFrame lapping = Lapping("");
        const GymLayout layout = LayOutGym(size, int(lapping.Players.size()));

        const QImage running = Picture(layout, lapping);
        const int digits = InkHeight(running, layout.Level);
        for (const QRect& box : {layout.Level, layout.Shuttle}) {
            const int ink = InkHeight(running, box);
            QVERIFY2(ink >= h * 35 / 100 && ink <= h * 40 / 100, qPrintable(Share(ink, h)));
        }
        // While the runners lap, the state line is empty.
        QCOMPARE(InkHeight(running, layout.State), 0);
        QVERIFY(InkHeight(running, layout.StillRunning) > 0);

        for (const char* state : {"PAUSED", "STOP!", "LEVEL UP", "REST NEXT", "LAST LAP"}) {
            const int ink = InkHeight(Picture(layout, Lapping(state)), layout.State);
            QVERIFY2(ink >= h * 20 / 100 && ink < layout.State.height(), qPrintable(state + (": " + Share(ink, h))));
        }

        GymFrame resting = Lapping("REST 0:07");
        resting.Countdown = "0:07";
        const QImage rest = Picture(layout, resting);
        const int countdown = InkHeight(rest, layout.Countdown);
        QVERIFY2(std::abs(countdown - digits) <= h / 100,
                 qPrintable(Share(countdown, h) + " against " + Share(digits, h)));
        // It stands in its own place, over nothing of the digits or tiles.
        QCOMPARE(InkHeight(rest, layout.Level), digits);
        QVERIFY(layout.Countdown.bottom() < layout.TilesArea.top());
        QVERIFY(layout.Countdown.top() > layout.Level.bottom());
    }

    // A name is shown where it fits at a readable size; else the shirt
    // number, or without one the name's beginning.
    void aTileTooNarrowForTheName_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("room for both") << 2 << "ANN"
                                       << "7"
                                       << "7 ANN";
        QTest::newRow("long, with a number") << 12 << "MAXIMILIAN-ALEXANDER"
                                             << "14"
                                             << "14";
        QTest::newRow("long, without a number") << 12 << "MAXIMILIAN-ALEXANDER"
                                                << ""
                                                << "MAXIM";
    }
    void aTileTooNarrowForTheName()
    {
        QFETCH(int, tiles);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        const GymLayout layout = LayOutGym(QSize(1024, 640), tiles);
        const QRect box = layout.Tiles.front();
        const GymTile tile{name.toStdString(), false, "", number.toStdString()};
        const TileText label = TileLabel(tile, box.width(), box.height() * 2 / 5);
        QVERIFY2(label.Text.startsWith(shown), qPrintable(label.Text));
        QVERIFY2(label.Text == shown || label.Text.endsWith(QChar(0x2026)), qPrintable(label.Text));
        // Never smaller than three quarters of the tile's text size.
        QVERIFY(label.Pixels >= box.height() * 2 / 5 * 3 / 4);
    }
};

QTEST_MAIN(TestGymPicture)
#include "test_gym_picture.moc"
