/*
 * Tests the widget helpers: message boxes answered from a script and kept in a history, the guard
 * that turns a thrown error into an error box, choosing and loading a double-size picture by
 * screen ratio, and the glyph button's loading, layout and hint. Qt Test calls init before each
 * test and cleanup after it, so every test gets a new box fake, and the history count in
 * guardShowsTheErrorAndStops starts from zero.
 */
#include "platform/errors.h"
#include "platform/sharp_pictures.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void init() { boxes_.emplace(); }
    void cleanup() { boxes_.reset(); }

    void scriptedAnswers()
    {
        // Scripted answers are used up in order, one for each Confirm call, so the third call
        // below has none left.
        msgbox::ScriptAnswers({msgbox::Answer::No, msgbox::Answer::Yes});
        QCOMPARE(msgbox::Confirm(nullptr, "Save ?", msgbox::Yes | msgbox::No | msgbox::Cancel), msgbox::Answer::No);
        QCOMPARE(msgbox::Confirm(nullptr, "Save ?", msgbox::Yes | msgbox::No | msgbox::Cancel), msgbox::Answer::Yes);
        // Unscripted: the safe default.
        QCOMPARE(msgbox::Confirm(nullptr, "Save ?", msgbox::Yes | msgbox::No | msgbox::Cancel), msgbox::Answer::Cancel);
        // The unscripted call is still recorded, so all three boxes count.
        QCOMPARE(msgbox::History().size(), std::size_t(3));
        QCOMPARE(msgbox::History()[0].Title, QString("Confirmation"));
        QCOMPARE(msgbox::History()[0].IconKind, msgbox::Icon::Question);
    }

    void guardShowsTheErrorAndStops()
    {
        bool after = false;
        // Guarded returns false when the lambda throws. Because the throw ends the lambda, the
        // flag set after it stays false.
        const bool ok = Guarded(nullptr, [&] {
            throw IoError("File not found", "/x/TigersPlayers.txt");
            after = true;
        });
        QVERIFY(!ok);
        QVERIFY(!after);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Korvalindesset"));
        QCOMPARE(msgbox::History()[0].IconKind, msgbox::Icon::Error);
        QVERIFY(msgbox::History()[0].Text.startsWith("File not found"));

        // A ConvertError shows its message unchanged as the box text, with no prefix.
        QVERIFY(!Guarded(nullptr, [] { throw ConvertError("'10s' is not a valid integer value"); }));
        QCOMPARE(msgbox::History()[1].Text, QString("'10s' is not a valid integer value"));
        QVERIFY(Guarded(nullptr, [] {}));
    }

    // Beside "g.bmp" a double-size "g@2x.bmp" is drawn on a High-DPI screen,
    // at the plain picture's size; a glyph button gives it the same room.
    void doubleSizePictures_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("doubleSizeThere");
        QTest::addColumn<bool>("doubleSizeDrawn");
        QTest::newRow("a plain screen") << 1.0 << true << false;
        QTest::newRow("scaled to 200 %") << 2.0 << true << true;
        QTest::newRow("scaled to 125 %") << 1.25 << true << true;
        QTest::newRow("no double-size picture") << 2.0 << false << false;
    }
    void doubleSizePictures()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, doubleSizeThere);
        QFETCH(bool, doubleSizeDrawn);
        QTemporaryDir dir;
        const QString path = dir.filePath("g.bmp");
        QImage plain(16, 16, QImage::Format_RGB32);
        plain.fill(Qt::red);
        QVERIFY(plain.save(path));
        if (doubleSizeThere) {
            QImage sharp(32, 32, QImage::Format_RGB32);
            sharp.fill(Qt::blue);
            QVERIFY(sharp.save(dir.filePath("g@2x.bmp")));
        }
        QCOMPARE(sharppictures::PictureForRatio(path, ratio), doubleSizeDrawn ? dir.filePath("g@2x.bmp") : path);
        const QPixmap picture = sharppictures::LoadForRatio(path, ratio);
        // In every row the pixmap reports 16 x 16 logical pixels, so a 32 x 32 double-size picture
        // is drawn at the plain picture's size.
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(16, 16));
        QCOMPARE(picture.toImage().pixelColor(0, 0), doubleSizeDrawn ? QColor(Qt::blue) : QColor(Qt::red));

        TBitBtnWithColor plainButton;
        TBitBtnWithColor sharpButton;
        plainButton.setText("Ann");
        sharpButton.setText("Ann");
        plainButton.SetGlyph(QPixmap::fromImage(plain));
        sharpButton.SetGlyph(picture);
        QCOMPARE(sharpButton.sizeHint(), plainButton.sizeHint());
        QCOMPARE(sharpButton.GlyphSize(), QSize(16, 16));
    }

    void glyphButton()
    {
        QTemporaryDir dir;
        TBitBtnWithColor button;
        button.resize(132, 25);
        button.setText("Ann Smith 9:4");
        // Loading a glyph that does not exist must throw. The IoError's Text() is just "File not
        // found", without the path.
        try {
            button.LoadGlyph(dir.filePath("ButtonRunnerRed.bmp"));
            QFAIL("no error");
        } catch (const IoError& e) {
            QCOMPARE(QString::fromStdString(e.Text()), QString("File not found"));
        }
        QImage glyph(16, 16, QImage::Format_RGB32);
        glyph.fill(Qt::red);
        QVERIFY(glyph.save(dir.filePath("g.bmp")));
        button.LoadGlyph(dir.filePath("g.bmp"));
        QVERIFY(button.HasGlyph());

        // The glyph stands right of the caption.
        const QImage shot = button.grab().toImage();
        // This scans row 12, the middle of the 25-pixel-high button, from the left for the first
        // red pixel. Finding it past x = 60 means the glyph is drawn after the caption.
        int firstRed = -1;
        for (int x = 0; x < shot.width() && firstRed < 0; ++x)
            if (shot.pixelColor(x, 12) == QColor(Qt::red))
                firstRed = x;
        QVERIFY(firstRed > 60);

        // SetHint alone leaves the tooltip empty. It appears only after SetShowHint(true).
        button.SetHint("Ann Smith");
        QVERIFY(button.toolTip().isEmpty());
        button.SetShowHint(true);
        QCOMPARE(button.toolTip(), QString("Ann Smith"));
        button.ClearGlyph();
        QVERIFY(!button.HasGlyph());
    }

private:
    std::optional<msgbox::BoxFake> boxes_;
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
