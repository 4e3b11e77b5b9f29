// The faces the layout names resolve to installed faces with the widths the
// layout was drawn for, so the large stage title fits where it stands.

#include "platform/fonts.h"
#include "run/status_texts.h"
#include "track/drawing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <cmath>

namespace {

bool HaveLiberation()
{
    return QFontDatabase::hasFamily("Liberation Sans") && QFontDatabase::hasFamily("Liberation Serif");
}

// The rightmost column holding a dark pixel, -1 for none.
int RightmostInk(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void namedFaces_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::newRow("window font") << QString("MS Sans Serif") << QString("Liberation Sans");
        QTest::newRow("no such face (start texts)") << QString(status_text::FaceStart) << QString("Liberation Sans");
        QTest::newRow("no such face (stage change)") << QString(status_text::FaceChange) << QString("Liberation Sans");
        QTest::newRow("Arial") << QString("Arial") << QString("Liberation Sans");
        QTest::newRow("serif") << QString("Times New Roman") << QString("Liberation Serif");
        QTest::newRow("empty name") << QString("") << QString("Liberation Sans");
    }
    void namedFaces()
    {
        if (!HaveLiberation())
            QSKIP("the Liberation faces are not installed");
        QFETCH(QString, face);
        QFETCH(QString, family);
        QCOMPARE(fonts::ResolveFace(face), family);
        QCOMPARE(QFontInfo(fonts::LayoutFont(face, 11)).family(), family);
    }

    // An installed face is used as it is.
    void installedFaceStays()
    {
        const QStringList families = QFontDatabase::families();
        if (families.isEmpty())
            QSKIP("no fonts installed");
        QCOMPARE(fonts::ResolveFace(families.first()), families.first());
    }

    // A positive layout height is the whole cell: ascent plus descent.
    void cellHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("VO2 label") << 35;
        QTest::newRow("small") << 13;
    }
    void cellHeight()
    {
        QFETCH(int, height);
        const QFont font = fonts::WithCellHeight(fonts::LayoutFont("MS Sans Serif", 11), height);
        const QFontMetricsF metrics(font);
        QVERIFY2(std::abs(metrics.ascent() + metrics.descent() - height) <= 1.0,
                 qPrintable(QString::number(metrics.ascent() + metrics.descent())));
        QVERIFY(font.pixelSize() < height);
    }

    // The widest stage titles end before the interval text, drawn opaque
    // 705 pixels to the right of the title's start: with a face wider than
    // the layout's, "Stage 10" to "Stage 21" lost their last digit.
    void stageTitleEndsBeforeTheInterval()
    {
        if (!HaveLiberation())
            QSKIP("the Liberation faces are not installed");
        const int gap = status_text::IntervalPlace(1280).X - status_text::TitlePlace(1280, status_text::FaceStart).X;
        for (const char* title : {"Stage 10", "Stage 20", "Stage 21"}) {
            QImage image(1000, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                CanvasState state;
                CanvasPainter canvas(image, state);
                DrawTextAt(canvas, title, 0, 0, 0, status_text::FaceChange, 200, 0, Qt::black, Qt::white);
            }
            const int right = RightmostInk(image);
            QVERIFY2(right > 500 && right < gap, qPrintable(QString("%1 ends at %2").arg(title).arg(right)));
        }
    }
};

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
