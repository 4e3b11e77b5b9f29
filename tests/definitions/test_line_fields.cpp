// Splitting lines into fields, and the small text helpers.

#include "definitions/line_fields.h"

#include <QtTest>

class TestLineFields : public QObject {
    Q_OBJECT

private slots:
    void splitsAtSeparators_data();
    void splitsAtSeparators();
    void keepsExactlyTheKeptCharacters();
    void emptiesEveryFieldBeforeALine();
    void longLineGrowsTheTableAndLosesNoField();
    void otherKeptSetForOtherReaders();
    void longLineMemoryIsGivenBack_data();
    void longLineMemoryIsGivenBack();
    void trimSpaces_data();
    void trimSpaces();
    void fixWidth_data();
    void fixWidth();
    void intToText_data();
    void intToText();
    void upperCaseChangesOnlyAToZ();
};

void TestLineFields::splitsAtSeparators_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("fields"); // the first fields; the rest must be empty
    // LastFieldIndex counts the separators the line holds: 0 for no separator, 3 for three
    // semicolons.
    QTest::addColumn<int>("lastIndex");

    QTest::newRow("no separator") << QByteArray("  Bob Smith  ") << QStringList{"Bob Smith"} << 0;
    // "=" and ";" both split, and the blanks round each field are trimmed: " 8 " becomes "8".
    QTest::newRow("keyword line") << QByteArray("STAGE1LAPS = 8 ; warm-up") << QStringList{"STAGE1LAPS", "8", "warm-up"}
                                  << 2;
    QTest::newRow("two separators in a row") << QByteArray("a,,b") << QStringList{"a", "", "b"} << 2;
    // "," splits too, so a decimal comma yields two fields, "9" and "75".
    QTest::newRow("comma splits a decimal comma")
        << QByteArray("STAGE3SPEED = 9,75") << QStringList{"STAGE3SPEED", "9", "75"} << 2;
    // Parentheses vanish before trimming: "Smith (jnr)" keeps its inner blank, and "(8)" becomes
    // "8".
    QTest::newRow("dropped characters vanish") << QByteArray("Smith (jnr),(8)") << QStringList{"Smith jnr", "8"} << 1;
    QTest::newRow("star and hash are dropped") << QByteArray("*#STAGE1LAPS = 8") << QStringList{"STAGE1LAPS", "8"} << 1;
    QTest::newRow("tab is dropped, blanks trimmed")
        << QByteArray("\tTEAM =\tUnder 16's ") << QStringList{"TEAM", "Under 16's"} << 1;
    QTest::newRow("trailing separator") << QByteArray("x=") << QStringList{"x", ""} << 1;
    // Three separators give four empty fields.
    QTest::newRow("only separators") << QByteArray(";;;") << QStringList{"", "", "", ""} << 3;
}

void TestLineFields::splitsAtSeparators()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, fields);
    QFETCH(int, lastIndex);
    LineFields f;
    SplitLineFields(f, line.toStdString());
    // A short line still leaves the table at MinLineFields entries, the unused ones empty.
    QCOMPARE(f.Count(), MinLineFields);
    QCOMPARE(int(f.LastFieldIndex), lastIndex);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(QString::fromStdString(f[std::size_t(i)]), fields[i]);
    // Every field past the expected ones is checked empty and reported by its index.
    for (std::size_t i = std::size_t(fields.size()); i < f.Count(); ++i)
        QVERIFY2(f[i].empty(), qPrintable(QString("field %1").arg(i)));
}

void TestLineFields::keepsExactlyTheKeptCharacters()
{
    // Every byte but the separators, each between two letters so trimming
    // plays no part: kept ones stay, every other one vanishes.
    const std::string kept = " '+-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\^_`abcdefghijklmnopqrstuvwxyz\x91\x92";
    // Byte 0 is skipped; each other byte is put between "a" and "b", so "5" gives "a5b" while a
    // dropped "(" gives "ab".
    for (int b = 1; b < 256; ++b) {
        const char c = char(b);
        if (c == ',' || c == ';' || c == '=')
            continue;
        LineFields f;
        SplitLineFields(f, std::string("a") + c + "b");
        const bool shouldKeep = kept.find(c) != std::string::npos;
        const std::string expected = shouldKeep ? std::string("a") + c + "b" : std::string("ab");
        QVERIFY2(f[0] == expected, qPrintable(QString("byte 0x%1").arg(b, 2, 16, QChar('0'))));
        // Index 0 proves that no byte but the three separators starts a new field.
        QCOMPARE(f.LastFieldIndex, std::size_t(0));
    }
}

void TestLineFields::emptiesEveryFieldBeforeALine()
{
    LineFields f;
    // 300 commas make 301 fields; the short line after must empty all of them, not only the first.
    SplitLineFields(f, std::string(300, ',') + "tail");
    QCOMPARE(f.Count(), std::size_t(301));
    SplitLineFields(f, "one");
    QCOMPARE(f.Count(), MinLineFields);
    QCOMPARE(f[0], std::string("one"));
    QCOMPARE(f[300], std::string()); // past the fields: empty, not a crash
    QCOMPARE(f.LastFieldIndex, std::size_t(0));
}

void TestLineFields::longLineGrowsTheTableAndLosesNoField()
{
    // 250 fields: more than the 201 the table starts with.
    std::string line;
    for (int i = 0; i < 250; ++i)
        line += (i ? "," : "") + std::to_string(i);
    LineFields f;
    SplitLineFields(f, line);
    QCOMPARE(f.Count(), std::size_t(250));
    QCOMPARE(f.LastFieldIndex, std::size_t(249));
    for (std::size_t i = 0; i < 250; ++i)
        QCOMPARE(f[i], std::to_string(i));
}

void TestLineFields::longLineMemoryIsGivenBack_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a million separators") << QByteArray(1000000, ';');
    QTest::newRow("a million fields") << QByteArray("x;").repeated(500000);
    QTest::newRow("one 1 MB field") << QByteArray(1000000, 'x');
}

// The table holds what one line needs: after a very long line, the next
// line (or the reader's end) gives the space back.
void TestLineFields::longLineMemoryIsGivenBack()
{
    QFETCH(QByteArray, line);
    // Counts the table's slots and each field's capacity, so both a vector that was not shrunk and
    // strings still holding a long line's buffer show.
    auto held = [](const LineFields& f) {
        std::size_t bytes = f.Field.capacity() * sizeof(std::string);
        for (const std::string& field : f.Field)
            bytes += field.capacity();
        return bytes;
    };
    LineFields fields;
    // The empty table's count plus 64 KiB of slack is the line between normal and grown.
    const std::size_t normal = held(fields) + 64 * 1024;
    SplitLineFields(fields, line.toStdString());
    QVERIFY(held(fields) > normal);
    // The growth is bounded: no more than the line's bytes plus MaxLineFields string objects.
    QVERIFY(held(fields) < std::size_t(line.size()) + MaxLineFields * sizeof(std::string));
    SplitLineFields(fields, "Ann Smith, 7, 52");
    QCOMPARE(fields[0], std::string("Ann Smith"));
    // An ordinary line both parses right and hands the long line's memory back.
    QVERIFY(held(fields) < normal);

    SplitLineFields(fields, line.toStdString());
    // ReleaseLongLine gives the memory back without another line, as at the reader's end.
    ReleaseLongLine(fields);
    QVERIFY(held(fields) < normal);
    QCOMPARE(fields.Count(), MinLineFields);
}

void TestLineFields::otherKeptSetForOtherReaders()
{
    LineFields f;
    // This kept set lacks the apostrophe, so "O'Neil" becomes "ONeil"; ":" is in it, so "9:4"
    // survives, and the leading blank is trimmed.
    SplitLineFields(f, "O'Neil, 9:4",
                    MakeKeptCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789: "));
    QCOMPARE(f[0], std::string("ONeil"));
    QCOMPARE(f[1], std::string("9:4"));
}

void TestLineFields::trimSpaces_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    QTest::newRow("three blanks") << QByteArray("   ") << QByteArray("");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("both ends") << QByteArray("  a b  ") << QByteArray("a b");
    // Only blanks are trimmed: tabs at the ends shield the blanks inside them.
    QTest::newRow("tabs stay") << QByteArray("\t a \t") << QByteArray("\t a \t");
}

void TestLineFields::trimSpaces()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    QCOMPARE(QByteArray::fromStdString(TrimSpaces(text.toStdString())), trimmed);
}

void TestLineFields::fixWidth_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("result");
    // FixWidth pads with blanks or cuts to exactly width; a width of 0 or less gives an empty
    // result.
    QTest::newRow("padded") << QByteArray("Bob") << 5 << QByteArray("Bob  ");
    QTest::newRow("cut") << QByteArray("Abcdefghijklmnopqrstuvwxyz1234") << 25
                         << QByteArray("Abcdefghijklmnopqrstuvwxy");
    QTest::newRow("exact") << QByteArray("Bob") << 3 << QByteArray("Bob");
    QTest::newRow("zero width") << QByteArray("Bob") << 0 << QByteArray("");
    QTest::newRow("negative width") << QByteArray("Bob") << -2 << QByteArray("");
}

void TestLineFields::fixWidth()
{
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QByteArray, result);
    QCOMPARE(QByteArray::fromStdString(FixWidth(text.toStdString(), width)), result);
}

void TestLineFields::intToText_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("negative") << qint64(-12) << QByteArray("-12");
    QTest::newRow("zero") << qint64(0) << QByteArray("0");
    // Values at and beyond the 32-bit range check that IntToText works on 64 bits.
    QTest::newRow("int32 min") << qint64(-2147483648LL) << QByteArray("-2147483648");
    QTest::newRow("large") << qint64(9000000000LL) << QByteArray("9000000000");
}

void TestLineFields::intToText()
{
    QFETCH(qint64, n);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(IntToText(n)), text);
}

void TestLineFields::upperCaseChangesOnlyAToZ()
{
    // "`" and "{" sit just outside "a" to "z" in ASCII and must stay as they are, as must the two
    // bytes above 127.
    QCOMPARE(UpperCase("Under 16's \xe9\xe0 z{`"), std::string("UNDER 16'S \xe9\xe0 Z{`"));
}

// Runs the tests under a QCoreApplication; none of them needs widgets.
QTEST_GUILESS_MAIN(TestLineFields)
#include "test_line_fields.moc"
