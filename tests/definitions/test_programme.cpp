// Reading a script's programme of START, RUN and REST steps.

#include "definitions/programme.h"
#include "platform/errors.h"
#include "support/file_bytes.h"

#include <QtTest>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Steps written as "S5 R2 P10 _20" ("_" for a blank kind).
QString Describe(const TestProgramme& programme, int count)
{
    QStringList steps;
    for (int i = 0; i < count; ++i) {
        const ProgrammeStep& step = programme.Steps[i];
        // A blank kind prints as '_' so that a step holding only digits still shows its value, as
        // "LAPDISTANCE = 20" gives "_20" in the intermittent row; the loop reads only the first
        // count steps, so count must not exceed the programme's step array.
        steps << QString("%1%2").arg(step.Kind == ' ' ? QChar('_') : QChar(step.Kind)).arg(step.Value);
    }
    return steps.join(' ');
}

// QString::toStdString encodes as UTF-8, which is the form the reader receives the script lines
// in.
std::vector<std::string> Lines(const QStringList& lines)
{
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

// Traces a read into a real log file in a temporary folder, so a test can check exactly what the
// reader wrote.
struct LoggedRead {
    // Declared before log, so the folder is removed only after the log has been destroyed.
    QTemporaryDir dir;
    DiagnosticLog log;
    LoggedRead() { LogOpen(log, dir.path() + "/test.txt"); }
    // Closes the log before reading the file back, so call it only after the last logged read; it
    // is meant to be called once.
    QByteArray Text()
    {
        LogClose(log);
        return ReadBytes(dir.path() + "/test.txt");
    }
};

} // namespace

class TestProgrammeReader : public QObject {
    Q_OBJECT

private slots:
    void defaultProgramme();
    void steps_data();
    void steps();
    void linesBeyondTheLastStepWriteIntoIt();
    void repeatKeepsEveryWordOfALongLine();
    void repeatWithHugeCountFinishes();
    void repeatTraceIsBounded_data();
    void repeatTraceIsBounded();
    void badRepeatWordStopsAtThatLine_data();
    void badRepeatWordStopsAtThatLine();
    void logLines();
    void repeatLineWords_data();
    void repeatLineWords();
    void readsTheFileAndKeepsDefaultWhenItIsGone();
};

void TestProgrammeReader::defaultProgramme()
{
    TestProgramme programme;
    // Dirties a later step first, so the test proves that SetDefaultProgramme clears earlier
    // content and does not just rely on a fresh programme being blank.
    programme.Steps[7] = {'S', 3};
    SetDefaultProgramme(programme);
    QCOMPARE(Describe(programme, 2), QString("R250 _0"));
    // Every step except step 0 must come back blank with value 0, all the way to the end of the
    // array.
    for (const ProgrammeStep& step : programme.Steps)
        if (&step != &programme.Steps[0])
            QVERIFY(step.Kind == ' ' && step.Value == 0);
}

void TestProgrammeReader::steps_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("steps"); // the first steps; every later one must be blank with value 0

    // START 5 fills step 0; the REPEAT line expands to four steps; START 9 and RUN 4 follow; the
    // keyword line writes digits with no kind, which gives "_20".
    QTest::newRow("intermittent example")
        << QStringList{"START 5", "REPEAT 2 RUN 2 REST 10", "START 9", "RUN 4", "LAPDISTANCE = 20"}
        << "S5 R2 P10 R2 P10 S9 R4 _20";
    QTest::newRow("REPEAT 3 expands to six steps") << QStringList{"REPEAT 3 RUN 2 REST 10"} << "R2 P10 R2 P10 R2 P10";
    // The digits of the whole line join into one value (10 then 4 gives 104); when a line holds
    // both words, RUN decides the kind over START.
    QTest::newRow("digits run together, RUN tested after START") << QStringList{"START 10 RUN 4"} << "R104";
    // "RESTART" contains both START and REST, and REST is tested last, so the kind is 'P'.
    QTest::newRow("RESTART has START and REST, REST last") << QStringList{"RESTART 3"} << "P3";
    QTest::newRow("words inside longer words, any case") << QStringList{"rerun twice 2", "Started at 7"} << "R2 S7";
    QTest::newRow("REPEAT 0 adds no step") << QStringList{"REPEAT 0 RUN 2", "RUN 5"} << "R5";
    QTest::newRow("negative REPEAT adds no step") << QStringList{"REPEAT -2 RUN 2", "RUN 5"} << "R5";
    // The trailing blanks leave an empty last word, which makes one extra blank step, _0, in each
    // round.
    QTest::newRow("REPEAT with trailing blanks adds an empty pair")
        << QStringList{"REPEAT 2 RUN 2 REST 10   ", "RUN 7"} << "R2 P10 _0 R2 P10 _0 R7";
    QTest::newRow("REPEAT lower case with runs of blanks")
        << QStringList{"   repeat   2  run 3   rest 15"} << "R3 P15 R3 P15";
    QTest::newRow("REPEAT without pairs") << QStringList{"REPEAT 5", "RUN 1"} << "R1";
    // A line without a kind word keeps the kind already in its step, so step 0 stays 'R' and takes
    // 15 as its value.
    QTest::newRow("keyword line only: its digits are step 0's value") << QStringList{"LAPDISTANCE = 15"} << "R15 _0";
    // The heading line still uses up step 0 but has no digits, so 250 stays; "7.5" gives 75
    // because its digits are joined and the point is dropped.
    QTest::newRow("heading without digits keeps the default run")
        << QStringList{"Slower opening for juniors", "LAPDISTANCE = 15", "STAGE1SPEED = 7.5"} << "R250 _15 _175";
    // Only a line of length zero is skipped; a line of blanks uses up a step and leaves it at _0.
    QTest::newRow("empty line takes no step, a blank line does")
        << QStringList{"START 2", "", "   ", "RUN 3"} << "S2 _0 R3";
    // A value outside 32 bits leaves the step's value untouched while the kind is still set: 250
    // stays for RUN, and 0 stays for REST because 2147483648 is one past the 32-bit maximum.
    QTest::newRow("digits beyond 32 bits leave the value")
        << QStringList{"RUN 99999999999", "REST 2147483648", "START 2147483647"} << "R250 P0 S2147483647";
    QTest::newRow("leading zeros") << QStringList{"RUN 007"} << "R7";
}

void TestProgrammeReader::steps()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, steps);
    TestProgramme programme;
    DiagnosticLog log;
    ReadProgrammeLines(programme, log, Lines(lines));
    // The number of steps to compare is the number of space-separated tokens in the expected
    // string.
    const int count = int(steps.split(' ').size());
    QCOMPARE(Describe(programme, count), steps);
    for (int i = count; i < ProgrammeSteps; ++i)
        QVERIFY2(programme.Steps[i].Kind == ' ' && programme.Steps[i].Value == 0,
                 qPrintable(QString("step %1").arg(i)));
}

void TestProgrammeReader::linesBeyondTheLastStepWriteIntoIt()
{
    QStringList lines;
    // Odd line numbers are RUN lines and even ones REST lines; line i lands in step i-1 until the
    // last step is reached.
    for (int i = 1; i <= 1200; ++i)
        lines << QString(i % 2 ? "RUN %1" : "REST %1").arg(i);
    TestProgramme programme;
    DiagnosticLog log;
    ReadProgrammeLines(programme, log, Lines(lines));
    QCOMPARE(Describe(programme, 2), QString("R1 P2"));
    QCOMPARE(programme.Steps[999].Kind, 'P');
    QCOMPARE(programme.Steps[999].Value, 1000);
    QCOMPARE(programme.Steps[1000].Kind, 'P');
    QCOMPARE(programme.Steps[1000].Value, 1200);
}

void TestProgrammeReader::repeatKeepsEveryWordOfALongLine()
{
    // 12 pairs: 26 words, more than the 21 a REPEAT line used to be allowed.
    QString line = "REPEAT 1";
    QString expected;
    for (int k = 1; k <= 12; ++k) {
        line += QString(" RUN %1 REST %2").arg(k).arg(10 * k);
        // The separating blank is added only from the second pair on, so the result is "R1 P10 R2
        // P20 ... R12 P120".
        expected += QString("%1R%2 P%3").arg(k > 1 ? " " : "").arg(k).arg(10 * k);
    }
    TestProgramme programme;
    DiagnosticLog log;
    ReadProgrammeLines(programme, log, Lines({line, "START 3"}));
    // 12 pairs give 24 steps, and START 3 makes the 25th; index 25 must stay blank.
    QCOMPARE(Describe(programme, 25), expected + " S3");
    QCOMPARE(programme.Steps[25].Kind, ' ');
}

void TestProgrammeReader::repeatWithHugeCountFinishes()
{
    // Two billion rounds would write into the last step for hours; the
    // outcome is the same as after the first round written there.
    TestProgramme programme;
    LoggedRead read;
    ReadProgrammeLines(programme, read.log, Lines({"START 4", "REPEAT 2000000000 RUN 1 REST 2", "RUN 9"}));
    QCOMPARE(Describe(programme, 3), QString("S4 R1 P2"));
    // Step 0 is START 4, so the pairs start at index 1: odd indexes are RUN 1 and even ones REST
    // 2, which makes index 999 'R'.
    QCOMPARE(programme.Steps[999].Kind, 'R');
    QCOMPARE(programme.Steps[999].Value, 1);
    // The line after the REPEAT is the last to write step 1000.
    QCOMPARE(programme.Steps[1000].Kind, 'R');
    QCOMPARE(programme.Steps[1000].Value, 9);
    // The log size shows that the trace of the two billion rounds is capped rather than written
    // out in full.
    QVERIFY(read.Text().size() < 100000);
}

void TestProgrammeReader::repeatTraceIsBounded_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pairs");
    // Here a "pair" is one kind word with its value: the words alternate between RUN 3 and REST 7,
    // and each round expands to pairs steps.
    QTest::newRow("REPEAT 1001 of 500 pairs (1 KB)") << 1001 << 500;
    QTest::newRow("REPEAT 3 of 170000 pairs (1 MB)") << 3 << 170000;
    QTest::newRow("a few rounds stay whole") << 3 << 2;
}

// However far a REPEAT line expands, its trace holds a bounded number of
// pairs and one line telling how many were not traced; the programme is the
// same as ever.
void TestProgrammeReader::repeatTraceIsBounded()
{
    QFETCH(int, count);
    QFETCH(int, pairs);
    QString line = QString("REPEAT %1").arg(count);
    for (int k = 0; k < pairs; ++k)
        line += k % 2 ? " REST 7" : " RUN 3";
    TestProgramme programme;
    LoggedRead read;
    ReadProgrammeLines(programme, read.log, Lines({line, "START 2"}));
    const QByteArray log = read.Text();

    // The product is taken in 64 bits: 1001*500 = 500500 and 3*170000 = 510000 expanded steps.
    const qint64 expanded = qint64(count) * pairs;
    // The traced count is capped by a total number of steps and by a number of whole rounds; the
    // row "a few rounds stay whole" expects all 3*2 = 6 to be traced.
    const qint64 traced =
        std::min<qint64>({expanded, qint64(MaxTracedRepeatSteps), qint64(MaxTracedRepeatRounds) * pairs});
    // Each traced step is its own CRLF-terminated line in the log.
    QCOMPARE(log.count("\r\nRUN 3\r\n") + log.count("\r\nREST 7\r\n"), traced);
    if (expanded > traced)
        QVERIFY(log.endsWith("REPEAT: " + QByteArray::number(expanded - traced) +
                             " more steps not traced\r\n----START 2----\r\n"));
    else
        QVERIFY(!log.contains("not traced"));
    QVERIFY(log.size() < 40000);
    // The programme: the pairs in order, the line after them last.
    const int steps = int(std::min<qint64>(expanded, LastProgrammeStep));
    for (int i = 0; i < steps; ++i)
        QCOMPARE(programme.Steps[std::size_t(i)].Kind, i % pairs % 2 ? 'P' : 'R');
    QCOMPARE(programme.Steps[std::size_t(steps)].Kind, 'S');
}

void TestProgrammeReader::badRepeatWordStopsAtThatLine_data()
{
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("steps"); // the steps after the error
    // RUN 2 and the kind of REST are already written when "10s" fails, so the third step is P0.
    QTest::newRow("value with a unit") << "REPEAT 2 RUN 2 REST 10s"
                                       << "'10s' is not a valid integer value"
                                       << "S5 R2 P0";
    // The count fails before any pair is read, so the REPEAT line writes nothing and step 1 stays
    // blank.
    QTest::newRow("count not a number") << "REPEAT twice RUN 2"
                                        << "'twice' is not a valid integer value"
                                        << "S5 _0";
    // With no count word, the empty string is what fails to convert.
    QTest::newRow("no count") << "REPEAT"
                              << "'' is not a valid integer value"
                              << "S5 _0";
    QTest::newRow("count beyond 32 bits") << "REPEAT 3000000000 RUN 2"
                                          << "'3000000000' is not a valid integer value"
                                          << "S5 _0";
}

void TestProgrammeReader::badRepeatWordStopsAtThatLine()
{
    QFETCH(QString, badLine);
    QFETCH(QString, error);
    QFETCH(QString, steps);
    TestProgramme programme;
    LoggedRead read;
    QString message;
    // If nothing is thrown, message stays empty and the comparison below fails.
    try {
        ReadProgrammeLines(programme, read.log, Lines({"START 5", badLine, "RUN 3"}));
    } catch (const ConvertError& e) {
        message = e.what();
    }
    QCOMPARE(message, error);
    QCOMPARE(Describe(programme, int(steps.split(' ').size())), steps);
    const QByteArray log = read.Text();
    // The line that failed is still traced before the exception leaves the reader.
    QVERIFY(log.contains("----" + badLine.toLatin1() + "----"));
    QVERIFY(!log.contains("----RUN 3----")); // later lines are not read
}

void TestProgrammeReader::logLines()
{
    TestProgramme programme;
    LoggedRead read;
    ReadProgrammeLines(programme, read.log, Lines({"START 5", "", "REPEAT 2 RUN 2 REST 10 ", "x"}));
    // An empty line is traced as a bare "--------"; each round of the REPEAT writes one line per
    // pair, and the trailing empty word is written as a single blank line " ".
    QCOMPARE(read.Text(), QByteArray("----START 5----\r\n"
                                     "--------\r\n"
                                     "----REPEAT 2 RUN 2 REST 10 ----\r\n"
                                     "RUN 2\r\nREST 10\r\n \r\n"
                                     "RUN 2\r\nREST 10\r\n \r\n"
                                     "----x----\r\n"));
}

void TestProgrammeReader::repeatLineWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "REPEAT 2 RUN 2" << QStringList{"REPEAT", "2", "RUN", "2"};
    // Only the space character separates words: leading spaces are skipped and a run of spaces
    // counts as one.
    QTest::newRow("leading and repeated blanks") << "  REPEAT   2" << QStringList{"REPEAT", "2"};
    QTest::newRow("trailing blanks: an empty word being filled") << "REPEAT 2  " << QStringList{"REPEAT", "2", ""};
    QTest::newRow("tabs are not blanks") << "REPEAT\t2 RUN" << QStringList{"REPEAT\t2", "RUN"};
    // An empty line still yields a single empty word, not an empty list.
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestProgrammeReader::repeatLineWords()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QStringList got;
    for (const std::string& word : RepeatLineWords(line.toStdString()))
        got << QString::fromStdString(word);
    QCOMPARE(got, words);
}

void TestProgrammeReader::readsTheFileAndKeepsDefaultWhenItIsGone()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    WriteBytes(folder + "IRTL1 Script.txt", "START 1\r\nREPEAT 1 RUN 2 REST 10\r\nSTART 2\r\n");

    TestProgramme programme;
    DiagnosticLog log;
    // ReadTestProgramme looks up the file by joining the folder and the name, so folder needs its
    // trailing slash.
    ReadTestProgramme(programme, log, folder, "IRTL1 Script.txt");
    QCOMPARE(Describe(programme, 5), QString("S1 R2 P10 S2 _0"));

    QVERIFY_THROWS_EXCEPTION(IoError, ReadTestProgramme(programme, log, folder, "Gone Script.txt"));
    // The failed read still resets the programme to its default before throwing, so the earlier S1
    // R2 P10 S2 is gone.
    QCOMPARE(Describe(programme, 2), QString("R250 _0"));
}

QTEST_GUILESS_MAIN(TestProgrammeReader)
#include "test_programme.moc"
