#include "definitions/test_tag.h"
#include "platform/ansi_text.h"
#include "platform/utf8_text.h"

#include <QtTest>

class TestTestTag : public QObject {
    Q_OBJECT
private slots:
    void tagOfScript_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tag");
        QTest::newRow("shipped") << "Standard Beeptest Script.txt"
                                 << "Standard_Beeptest_Script";
        QTest::newRow("folder and upper-case extension") << "/x/y/IRTL1 Script.TXT"
                                                         << "IRTL1_Script";
        QTest::newRow("separators and accents")
            << QString::fromUtf8("Juniors, 15m; Café Script.txt") << "Juniors__15m__Caf__Script";
        QTest::newRow("letters beyond Windows-1252") << QString::fromUtf8("Łódź Script.txt") << "__d__Script";
        QTest::newRow("date separators") << "A/B.C-D Script.txt"
                                         << "B_C_D_Script";
        QTest::newRow("empty") << ""
                               << "";
    }
    void tagOfScript()
    {
        QFETCH(QString, file);
        QFETCH(QString, tag);
        // The same from the name in UTF-8 and in Windows-1252: results saved
        // with a tag made from either find their script.
        QCOMPARE(QString::fromStdString(TestTagOfScript(utf8::Bytes(file))), tag);
        if (ansi::IsAnsi(file))
            QCOMPARE(QString::fromStdString(TestTagOfScript(ansi::ToAnsi(file))), tag);
    }

    void isTestTag_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("tag");
        QTest::newRow("tag") << "Standard_Beeptest_Script" << true;
        QTest::newRow("digits and letters") << "IRTL1_Script" << true;
        QTest::newRow("number") << "45" << false;
        QTest::newRow("decimals") << "45.20" << false;
        QTest::newRow("score") << "9:4" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isTestTag()
    {
        QFETCH(QString, word);
        QFETCH(bool, tag);
        QCOMPARE(IsTestTag(word.toStdString()), tag);
    }
};

QTEST_GUILESS_MAIN(TestTestTag)
#include "test_test_tag.moc"
