// The results reader: names, date columns in calendar order, score values
// and result texts, under the date formats of several locales.

#include "statistics/results_matrix.h"
#include "statistics/script_schedules.h"
#include "statistics_fixture.h"
#include "support/program_folder.h"

#include "support/file_bytes.h"

#include <QTest>

using namespace statsfixture;

namespace {

// Each text is converted as Latin-1, so bytes compare one for one with the expected lists.
QStringList Texts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& t : texts)
        list << QString::fromLatin1(t.c_str());
    return list;
}

// "name@date=text|score" for every cell that holds a result text.
QStringList Cells(const ResultsMatrix& m)
{
    QStringList cells;
    // Rows, then date columns in the matrix's calendar order, so the expected lists follow that
    // order; a cell counts when it has text or a nonzero score, so skipped texts still show with
    // 0.00 while cells with neither are left out.
    for (std::size_t r = 0; r < m.PlayerNames.size(); ++r)
        for (std::size_t c = 0; c < m.DateTexts.size(); ++c)
            if (!m.ResultTexts[r][c].empty() || m.Scores[r][c] != 0.0f)
                cells << QString("%1@%2=%3|%4")
                             .arg(QString::fromLatin1(m.PlayerNames[r].c_str()),
                                  QString::fromLatin1(m.DateTexts[c].c_str()),
                                  QString::fromLatin1(m.ResultTexts[r][c].c_str()))
                             .arg(double(m.Scores[r][c]), 0, 'f', 2);
    return cells;
}

} // namespace

// Each test reads text through Lines into a ResultsMatrix with a schedule, a locale and Today(),
// then checks names, date columns, cells, skips or the trace.
class TestResultsReader : public QObject {
    Q_OBJECT
private slots:
    // Where players share a name, the chart, the reports and the CSV show
    // each with his shirt number.
    void shownNamesOfPlayersOfOneName()
    {
        ResultsMatrix m;
        // SAM LEE with number 4 joins Sam Lee's row despite its capitals, and the two Bo lines
        // without a number make a single row.
        ReadResultsMatrix(m,
                          Lines("Sam Lee, 4, 50\r\nsam lee, 5 , 50\r\nAnn, 7, 52\r\nSAM LEE, 4, 50, 12/03/2026, "
                                "5:1 1 1\r\nBo, , 40\r\nBo, , 41"),
                          TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        QStringList shown;
        for (std::size_t r = 0; r < m.PlayerNames.size(); ++r)
            shown << QString::fromStdString(ShownPlayerName(m, r));
        // The same name and number is one player; no number, nothing to add.
        QCOMPARE(shown, (QStringList{"Sam Lee (4)", "sam lee (5)", "Ann", "Bo"}));
        // The joined row keeps the first spelling; 5:1 scores 5.10 under TenthsSchedule.
        QCOMPARE(Cells(m), QStringList{"Sam Lee@12/03/2026=5:1 1 1|5.10"});
    }

    void readsTheFile_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("skipped");

        // An empty file gives no players, dates or skips.
        QTest::newRow("empty file") << "en_GB" << QByteArray() << QStringList() << QStringList() << QStringList()
                                    << QStringList();
        // A TEAM line with a comment after its semicolon, a blank line and a line of spaces add no
        // player.
        QTest::newRow("team line and blank lines only")
            << "en_GB" << QByteArray("TEAM = Tigers       ;TEAM NAME\r\n\r\n   \r\n") << QStringList() << QStringList()
            << QStringList() << QStringList();
        // Three rows under one name, kept apart because their shirt numbers differ.
        QTest::newRow("players of one name are told apart by their shirt numbers")
            << "en_GB"
            << QByteArray("Sam Lee, 4, 50, 12/03/2026, 5:1 1 1\r\n"
                          "Sam Lee, 5, 50, 12/03/2026, 6:1 1 1\r\n"
                          "Sam Lee, 6, 50, 12/03/2026, 7:1 1 1\r\n")
            << QStringList{"Sam Lee", "Sam Lee", "Sam Lee"} << QStringList{"12/03/2026"}
            << QStringList{"Sam Lee@12/03/2026=5:1 1 1|5.10", "Sam Lee@12/03/2026=6:1 1 1|6.10",
                           "Sam Lee@12/03/2026=7:1 1 1|7.10"}
            << QStringList();
        // Spaces around fields are trimmed, a line starting with * is skipped, and where one date
        // appears twice in a line the second result replaces the first.
        QTest::newRow("one row per name whatever its capitals; the later entry wins; comments skipped")
            << "en_GB"
            << QByteArray("Ann Smith                , 7 , 52 ,  12/03/2026, 9:4 1520 45.20\r\n"
                          "*Old Player, 1, 2, 12/03/2026, 7:3 1 1\r\n"
                          "ANN SMITH, 7, 52, 19/03/2026, 7:1 1 1, 19/03/2026, 8:1 1300 40.00\r\n"
                          "Bob Jones, 12, 80\r\n")
            << QStringList{"Ann Smith", "Bob Jones"} << QStringList{"12/03/2026", "19/03/2026"}
            << QStringList{"Ann Smith@12/03/2026=9:4 1520 45.20|9.40", "Ann Smith@19/03/2026=8:1 1300 40.00|8.10"}
            << QStringList();
        // The trailing script tag is taken off the text, and 1:0 scores 1.00.
        QTest::newRow("a result recorded before the first beep, with no VO2 max estimate")
            << "en_GB" << QByteArray("Ann, 7, 52, 12/03/2026, 1:0 0 N/A Standard_Beeptest_Script\r\n")
            << QStringList{"Ann"} << QStringList{"12/03/2026"} << QStringList{"Ann@12/03/2026=1:0 0 N/A|1.00"}
            << QStringList();
        // The apostrophe is part of the name, so the two spellings are two players.
        QTest::newRow("names read as the main window reads them: O'Neil and ONeil are two players")
            << "en_GB"
            << QByteArray("O'Neil, 3, 60, 12/03/2026, 8:5 1340 42.35\r\nONeil, 4, 61, 12/03/2026, 7:1 1 1\r\n")
            << QStringList{"O'Neil", "ONeil"} << QStringList{"12/03/2026"}
            << QStringList{"O'Neil@12/03/2026=8:5 1340 42.35|8.50", "ONeil@12/03/2026=7:1 1 1|7.10"} << QStringList();
        // Columns are sorted by calendar date and each cell moves with its column, so cells no
        // longer follow file order.
        QTest::newRow("dates in calendar order, cells move with them")
            << "en_GB"
            << QByteArray("Ann, 1, 2, 02/04/2026, 9:1 1 1, 12/03/2026, 8:1 1 1\r\n"
                          "Bob, 1, 2, 28/12/2025, 5:5 1 1, 02/04/2026, 6:1 1 1\r\n")
            << QStringList{"Ann", "Bob"} << QStringList{"28/12/2025", "12/03/2026", "02/04/2026"}
            << QStringList{"Ann@12/03/2026=8:1 1 1|8.10", "Ann@02/04/2026=9:1 1 1|9.10", "Bob@28/12/2025=5:5 1 1|5.50",
                           "Bob@02/04/2026=6:1 1 1|6.10"}
            << QStringList();
        // Two-digit years are read within Today()'s window, so 99 falls in the last century while
        // 25 and 26 fall in this one.
        QTest::newRow("month first with two-digit years")
            << "en_US" << QByteArray("Ann, 1, 2, 3/4/26, 9:1 1 1, 12/25/25, 8:1 1 1, 1/2/99, 4:0 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"1/2/99", "12/25/25", "3/4/26"}
            << QStringList{"Ann@1/2/99=4:0 1 1|4.00", "Ann@12/25/25=8:1 1 1|8.10", "Ann@3/4/26=9:1 1 1|9.10"}
            << QStringList();
        // A file's dates read the same on every system: its own dates settle
        // which number is the day, never the system's locale.
        QTest::newRow("day-first file on a month-first system")
            << "en_US" << QByteArray("Ann, 1, 2, 09/01/2023, 7:1 1 1, 13/01/2023, 8:1 1 1, 02/02/2023, 9:1 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"09/01/2023", "13/01/2023", "02/02/2023"}
            << QStringList{"Ann@09/01/2023=7:1 1 1|7.10", "Ann@13/01/2023=8:1 1 1|8.10", "Ann@02/02/2023=9:1 1 1|9.10"}
            << QStringList();
        // 25 can only be a day in second place, so the whole file reads month first and 02/01
        // sorts after 01/15.
        QTest::newRow("month-first file on a day-first system")
            << "en_GB" << QByteArray("Ann, 1, 2, 12/25/2025, 8:1 1 1, 02/01/2026, 9:1 1 1, 01/15/2026, 7:1 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"12/25/2025", "01/15/2026", "02/01/2026"}
            << QStringList{"Ann@12/25/2025=8:1 1 1|8.10", "Ann@01/15/2026=7:1 1 1|7.10", "Ann@02/01/2026=9:1 1 1|9.10"}
            << QStringList();
        // No number above 12 appears anywhere, so day first is taken despite en_US: 05/03 sorts
        // before 03/04.
        QTest::newRow("nothing settles: day first, as the program saves, on a month-first system")
            << "en_US" << QByteArray("Ann, 1, 2, 03/04/2026, 9:1 1 1, 05/03/2026, 8:1 1 1\r\n") << QStringList{"Ann"}
            << QStringList{"05/03/2026", "03/04/2026"}
            << QStringList{"Ann@05/03/2026=8:1 1 1|8.10", "Ann@03/04/2026=9:1 1 1|9.10"} << QStringList();
        // Two dates read only day first and one only month first; that one keeps its only reading,
        // and the ambiguous 01/02 follows the majority, day first.
        QTest::newRow("both orders: the odd one out reads the only way it can, the rest as most")
            << "en_GB"
            << QByteArray("Ann, 1, 2, 25/12/2025, 8:1 1 1, 13/01/2026, 9:1 1 1, 12/14/2025, 7:1 1 1, "
                          "01/02/2026, 6:1 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"12/14/2025", "25/12/2025", "13/01/2026", "01/02/2026"}
            << QStringList{"Ann@12/14/2025=7:1 1 1|7.10", "Ann@25/12/2025=8:1 1 1|8.10", "Ann@13/01/2026=9:1 1 1|9.10",
                           "Ann@01/02/2026=6:1 1 1|6.10"}
            << QStringList();
        // Under de_DE the dots in J.R. and the dashes in names are not taken as dates, and the
        // decimal comma stays in the text.
        QTest::newRow("dotted dates, names with dots and dashes, decimal comma")
            << "de_DE"
            << QByteArray("Anne-Marie Smith-Jones, 1, 50, 19.03.2026, 9:4 1520 45,20\r\n"
                          "J.R. Smith, 2, 70, 12.03.2026, 8:5 1340 42,35, 19.03.2026, 9:1 1 1\r\n")
            << QStringList{"Anne-Marie Smith-Jones", "J.R. Smith"} << QStringList{"12.03.2026", "19.03.2026"}
            << QStringList{"Anne-Marie Smith-Jones@19.03.2026=9:4 1520 45,20|9.40",
                           "J.R. Smith@12.03.2026=8:5 1340 42,35|8.50", "J.R. Smith@19.03.2026=9:1 1 1|9.10"}
            << QStringList();
        // ISO, month-first and short dotted dates in one en_GB file are all read as calendar dates
        // and sorted.
        QTest::newRow("dates written under other locales")
            << "en_GB" << QByteArray("Ann, 1, 2, 2026-03-12, 9:1 1 1, 12/25/2025, 8:1 1 1, 1.2.26, 7:1 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"12/25/2025", "1.2.26", "2026-03-12"}
            << QStringList{"Ann@12/25/2025=8:1 1 1|8.10", "Ann@1.2.26=7:1 1 1|7.10", "Ann@2026-03-12=9:1 1 1|9.10"}
            << QStringList();
        // Undecodable results keep their column and text with score 0.00 and are listed in Skipped
        // in file order; the empty result keeps its column but no cell, and 25:3 is above the
        // stage range.
        QTest::newRow("bad cells are skipped, the rest is read and sorted")
            << "en_GB"
            << QByteArray("Ann, 1, 2, 26/03/2026, DNF, 19/03/2026, 7, 12/03/2026, , 05/03/2026, 25:3 1 1, "
                          "02/03/2026, 8:2 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"02/03/2026", "05/03/2026", "12/03/2026", "19/03/2026", "26/03/2026"}
            << QStringList{"Ann@02/03/2026=8:2 1 1|8.20", "Ann@05/03/2026=25:3 1 1|0.00", "Ann@19/03/2026=7|0.00",
                           "Ann@26/03/2026=DNF|0.00"}
            << QStringList{"Ann@26/03/2026=DNF", "Ann@19/03/2026=7", "Ann@12/03/2026=", "Ann@05/03/2026=25:3 1 1"};
        // 31/02 is no calendar date and goes last; 03/04/2010 and 3/4/2010 are the same day yet
        // stay two columns, in file order.
        QTest::newRow("a text that is no calendar date goes last; equal dates keep file order")
            << "en_GB" << QByteArray("Ann, 1, 2, 31/02/2026, 9:1 1 1, 03/04/2010, 8:1 1 1, 3/4/2010, 7:1 1 1\r\n")
            << QStringList{"Ann"} << QStringList{"03/04/2010", "3/4/2010", "31/02/2026"}
            << QStringList{"Ann@03/04/2010=8:1 1 1|8.10", "Ann@3/4/2010=7:1 1 1|7.10", "Ann@31/02/2026=9:1 1 1|9.10"}
            << QStringList();
        // A date with nothing after it adds no column, though the player is still read.
        QTest::newRow("a date as the last field is not taken")
            << "en_GB" << QByteArray("Ann, 1, 2, 12/03/2026") << QStringList{"Ann"} << QStringList() << QStringList()
            << QStringList();
    }

    void readsTheFile()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, file);
        ResultsMatrix matrix;
        CollectedTrace trace;
        const ResultsReading reading =
            ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed(locale), Today(), trace.Trace());
        QTEST(Texts(matrix.PlayerNames), "names");
        QTEST(Texts(matrix.DateTexts), "dates");
        QTEST(Cells(matrix), "cells");
        QStringList skipped;
        // Each skip is written player@date=text, the form Cells uses without the score.
        for (const SkippedResult& s : reading.Skipped)
            skipped << QString::fromLatin1((s.Player + "@" + s.Date + "=" + s.Text).c_str());
        QTEST(skipped, "skipped");
    }

    // Each result is scored with the lap times of the script it was run
    // with when that script is found, else with the selected one.
    void eachResultIsScoredWithItsOwnScript_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("cells");   // name@date=text|score [tag]
        QTest::addColumn<QStringList>("missing"); // tag=results

        // An untagged result is scored with the selected TenthsSchedule: 8:5 gives 8.50.
        QTest::newRow("old results without a tag: the selected script")
            << "en_GB" << QByteArray("Ann, 1, 2, 12/03/2026, 8:5 1340 42.35\r\n")
            << QStringList{"Ann@12/03/2026=8:5 1340 42.35|8.50 []"} << QStringList();
        // Under the practice schedule's 3 s laps, 5 laps take 15 s, a quarter minute, so 8:5
        // scores 8.25; the standard tag and no tag both give 8.50.
        QTest::newRow("mixed tests, each with its own lap times")
            << "en_GB"
            << QByteArray("Ann, 1, 2, 12/03/2026, 8:5 1340 42.35 Standard_Beeptest_Script, "
                          "13/03/2026, 8:5 68 42.35 Practice_4m_Script, 14/03/2026, 8:5 1340 42.35\r\n")
            << QStringList{"Ann@12/03/2026=8:5 1340 42.35|8.50 [Standard_Beeptest_Script]",
                           "Ann@13/03/2026=8:5 68 42.35|8.25 [Practice_4m_Script]",
                           "Ann@14/03/2026=8:5 1340 42.35|8.50 []"}
            << QStringList();
        // The tag is found after 42,35 even though the comma is also the decimal mark.
        QTest::newRow("a tag after the decimals of a decimal comma")
            << "de_DE" << QByteArray("Ann, 1, 2, 12.03.2026, 8:5 68 42,35 Practice_4m_Script, 19.03.2026, 9:1 1 1\r\n")
            << QStringList{"Ann@12.03.2026=8:5 68 42,35|8.25 [Practice_4m_Script]", "Ann@19.03.2026=9:1 1 1|9.10 []"}
            << QStringList();
        // A tag with no script found is scored with the selected schedule, kept as the tag, and
        // counted per tag in MissingScripts: two results give Gone_Script=2.
        QTest::newRow("a script that is not in the folder: the selected one, and told")
            << "en_GB"
            << QByteArray("Ann, 1, 2, 12/03/2026, 8:5 1340 42.35 Gone_Script, 13/03/2026, 7:5 1 1 Gone_Script\r\n")
            << QStringList{"Ann@12/03/2026=8:5 1340 42.35|8.50 [Gone_Script]",
                           "Ann@13/03/2026=7:5 1 1|7.50 [Gone_Script]"}
            << QStringList{"Gone_Script=2"};
        // +1 is not taken as a tag and stays in the text; DNF keeps its text with score 0.00 and
        // an empty tag.
        QTest::newRow("a word that is no tag stays in the text")
            << "en_GB" << QByteArray("Ann, 1, 2, 12/03/2026, 8:5 1340 42.35 +1, 13/03/2026, DNF\r\n")
            << QStringList{"Ann@12/03/2026=8:5 1340 42.35 +1|8.50 []", "Ann@13/03/2026=DNF|0.00 []"} << QStringList();
    }

    void eachResultIsScoredWithItsOwnScript()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, file);
        StageSchedule practice;
        // Every stage of the practice schedule has 3 s laps.
        practice.LapTime.fill(3.0f);
        // The selected schedule is TenthsSchedule under the standard tag; the lookup finds only
        // Practice_4m_Script and returns nullopt for any other tag.
        ResultSchedules schedules(TenthsSchedule(), "Standard_Beeptest_Script", [&](const std::string& tag) {
            return tag == "Practice_4m_Script" ? std::optional<StageSchedule>(practice) : std::nullopt;
        });
        ResultsMatrix matrix;
        const ResultsReading reading =
            ReadResultsMatrix(matrix, Lines(file), schedules, LocaleNamed(locale), Today(), {});
        QStringList cells = Cells(matrix);
        // SavedResults follow file order and Cells calendar order; in these one-player rows the
        // dates are already in calendar order, so the two agree index by index.
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const SavedResult& saved = matrix.SavedResults[std::size_t(i)];
            cells[i] += " [" + QString::fromStdString(saved.Tag) + "]";
        }
        QTEST(cells, "cells");
        QStringList missing;
        // Each missing tag is listed with how many results used it.
        for (const auto& [tag, count] : reading.MissingScripts)
            missing << QString::fromStdString(tag) + "=" + QString::number(count);
        QTEST(missing, "missing");
    }

    void findsTheScriptOfATagInTheProgramFolder()
    {
        testsupport::ProgramFolder folder("Korvalindesset", false);
        // The underscores of the tag stand for the spaces in the file name.
        folder.Write("Practice 4m Script.txt", "LAPDISTANCE = 4\r\nSTAGE8SPEED = 9.6\r\n");
        const auto found = ScheduleOfTaggedScript(folder.Path(), "Practice_4m_Script");
        QVERIFY(found.has_value());
        // 9.6 km/h is 9600 / 3600 ≈ 2.667 m/s, so a 4 m lap takes 1.5 s.
        QCOMPARE(found->LapTime[8], 1.5f); // 4 m at 9.6 km/h
        QVERIFY(!ScheduleOfTaggedScript(folder.Path(), "Gone_Script").has_value());
        // An unknown tag and an empty tag both find nothing.
        QVERIFY(!ScheduleOfTaggedScript(folder.Path(), "").has_value());
        // A script copied from Windows, its name in Windows-1252 bytes
        // ("Caf\xe9 Script.txt"), is found by its tag as the script list finds it.
        WriteBytesAt(QFile::encodeName(folder.Path()) + "Caf\xe9 Script.txt",
                     "LAPDISTANCE = 5\r\nSTAGE8SPEED = 9.6\r\n");
        const auto cafe = ScheduleOfTaggedScript(folder.Path(), "Caf__Script");
        QVERIFY(cafe.has_value());
        // 5 m at the same speed is 5 / 2.667 = 1.875 s, so the byte-named file was read.
        QCOMPARE(cafe->LapTime[8], 1.875f); // 5 m at 9.6 km/h
    }

    void everyResultIsKeptInFileOrder()
    {
        ResultsMatrix matrix;
        // Ann has two results on one date, the second tagged; Bob has one.
        ReadResultsMatrix(matrix,
                          Lines("Ann, 7, 2, 12/03/2026, 8:1 1 1, 12/03/2026, 9:2 1 1 Standard_Beeptest_Script\r\n"
                                "Bob, 12, 80, 01/03/2026, 5:1 1 1\r\n"),
                          TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        // All three results are kept, both of Ann's for the one date included.
        QCOMPARE(matrix.SavedResults.size(), std::size_t(3));
        QCOMPARE(matrix.SavedResults[0].Text, std::string("8:1 1 1"));
        // The saved text has its tag taken off.
        QCOMPARE(matrix.SavedResults[1].Text, std::string("9:2 1 1"));
        // Bob's result points at his row, 1.
        QCOMPARE(matrix.SavedResults[2].Row, std::size_t(1));
        // Bob's earlier date sorts first, which makes Ann's date column 1.
        QCOMPARE(matrix.ResultTexts[0][1], std::string("9:2 1 1")); // the chart keeps the later one of a day
        // Shirt numbers are kept per row as strings.
        QCOMPARE(matrix.PlayerNumbers, (std::vector<std::string>{"7", "12"}));
    }

    // How a file's order was chosen is traced once, where its dates alone
    // did not settle it.
    void theDateOrderIsTracedOnce_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("traced");
        // A 13 settles day first, so nothing is traced.
        QTest::newRow("settled") << QByteArray("Ann, 1, 2, 13/03/2026, 8:1 1 1, 03/04/2026, 8:1 1 1") << QString();
        // Neither line settles the order, and the note is traced once for the whole file, not once
        // per line.
        QTest::newRow("nothing settles")
            << QByteArray("Ann, 1, 2, 12/03/2026, 8:1 1 1\r\nBob, 1, 2, 03/04/2026, 8:1 1 1")
            << "DATES: no date settles which number is the day; read day first, as the program saves them";
        // 13/03 reads only day first while 03/14 and 03/15 read only month first; the majority
        // wins and the note gives both counts.
        QTest::newRow("both ways") << QByteArray(
                                          "Ann, 1, 2, 13/03/2026, 8:1 1 1, 03/14/2026, 8:1 1 1, 03/15/2026, 8:1 1 1")
                                   << "DATES: 1 read only day first, 2 only month first; the others read month first";
    }
    void theDateOrderIsTracedOnce()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, traced);
        ResultsMatrix matrix;
        CollectedTrace trace;
        // en_US, so the day-first reading of the unsettled file goes against the locale.
        ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed("en_US"), Today(), trace.Trace());
        const QString text = QString::fromLatin1(trace.Text->c_str());
        // Exactly one DATES: line when a note is expected, none otherwise.
        QCOMPARE(int(text.count("DATES:")), traced.isEmpty() ? 0 : 1);
        // The note is a whole line ending in \r\n.
        if (!traced.isEmpty())
            QVERIFY2(text.contains(traced + "\r\n"), qPrintable(text));
    }

    void unreadableDatesAreReported()
    {
        ResultsMatrix matrix;
        const ResultsReading reading =
            ReadResultsMatrix(matrix, Lines("Ann, 1, 2, 31/02/2026, 9:1 1 1, 12/03/2026, 8:1 1 1"), TenthsSchedule(),
                              LocaleNamed("en_GB"), Today(), {});
        // A text shaped like a date that is no calendar date is reported by its own text.
        QCOMPARE(reading.UnreadableDates, std::vector<std::string>{"31/02/2026"});
    }

    void growsPastFortyPlayersAndAHundredDates()
    {
        // Written oldest first, as saving appends: the newest dates must stay.
        QByteArray file;
        const QDate first(2020, 1, 1);
        for (int p = 0; p < 45; ++p) {
            // Player p gets 130 results on consecutive days, each at stage 5 with p % 9 laps.
            file += "Player " + QByteArray::number(p) + ", 1, 2";
            for (int d = 0; d < 130; ++d)
                file += ",  " + first.addDays(d).toString("dd/MM/yyyy").toLatin1() +
                        ", 5:" + QByteArray::number(p % 9) + " 1 1";
            file += "\r\n";
        }
        ResultsMatrix matrix;
        ReadResultsMatrix(matrix, Lines(file), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        QCOMPARE(matrix.PlayerNames.size(), std::size_t(45));
        QCOMPARE(matrix.DateTexts.size(), std::size_t(130));
        // The last column is the newest day, 129 days after the first, so nothing past a hundred
        // dates was dropped.
        QCOMPARE(matrix.DateTexts.back(), first.addDays(129).toString("dd/MM/yyyy").toStdString());
        // Row 44 has 44 % 9 = 8 laps, 5:8, scoring 5.8.
        QCOMPARE(matrix.Scores[44][129], 5.8f);
    }

    void titleIsTheFilesOwnTeamLine()
    {
        ResultsMatrix matrix;
        // Only the first TEAM line names the team; its padding and the ;comment are left out.
        ReadResultsMatrix(matrix, Lines("TEAM = Lions       ;TEAM NAME\r\nteam = Other\r\nAnn, 1, 2"), TenthsSchedule(),
                          LocaleNamed("en_GB"), Today(), {});
        QCOMPARE(matrix.TeamLineName, std::string("Lions"));
        // Reading again into the same matrix clears the name when the file has no TEAM line.
        ReadResultsMatrix(matrix, Lines("Ann, 1, 2"), TenthsSchedule(), LocaleNamed("en_GB"), Today(), {});
        QCOMPARE(matrix.TeamLineName, std::string());
    }

    void decodeScore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("lapTime");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("status");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const int charted = int(ScoreStatus::Charted);
        const int notResult = int(ScoreStatus::NotAResult);
        // The score is the stage plus laps × lap time / 60: 5 × 6 / 60 = 0.5, so 8.5, with
        // surrounding spaces ignored.
        QTest::newRow("stage and laps") << " 8:5 1340 42.35 " << 6.0f << 8.5f << charted;
        // 2 × 9 / 60 = 0.3, giving 3.3.
        QTest::newRow("laps as a share of a minute") << "3:2 1 1" << 9.0f << 3.3f << charted;
        // 0:0 decodes to 0 yet still counts as charted.
        QTest::newRow("0:0 is no result") << "0:0" << 6.0f << 0.0f << charted;
        // Stage 25 is above 21: value 0 and its own status.
        QTest::newRow("stage above 21") << "25:3 1 1" << 6.0f << 0.0f << int(ScoreStatus::StageOutOfRange);
        // A lap time that is zero, negative, infinite or NaN leaves the laps out, so 9:4 is just
        // 9.
        QTest::newRow("zero lap time") << "9:4" << 0.0f << 9.0f << charted;
        QTest::newRow("negative lap time") << "9:4" << -3.0f << 9.0f << charted;
        QTest::newRow("infinite lap time") << "9:4" << inf << 9.0f << charted;
        QTest::newRow("NaN lap time") << "9:4" << nan << 9.0f << charted;
        // A text without stage:laps, with a sign, empty, or with a stage too large for a number is
        // not a result and scores 0.
        QTest::newRow("DNF") << "DNF" << 6.0f << 0.0f << notResult;
        QTest::newRow("no lap") << "7" << 6.0f << 0.0f << notResult;
        QTest::newRow("a minus sign") << "-3:2 1 1" << 6.0f << 0.0f << notResult;
        QTest::newRow("a plus sign") << "+3:2 1 1" << 6.0f << 0.0f << notResult;
        QTest::newRow("empty") << "" << 6.0f << 0.0f << notResult;
        QTest::newRow("stage too large for a number") << "99999999999:1" << 6.0f << 0.0f << notResult;
    }

    void decodeScore()
    {
        QFETCH(QString, text);
        QFETCH(float, lapTime);
        StageSchedule schedule;
        schedule.LapTime.fill(lapTime);
        CollectedTrace trace;
        // Every row fills the schedule with a single lap time, the same for all stages.
        const ScoreReading reading = DecodeScore(text.toStdString(), schedule, trace.Trace());
        QTEST(reading.Value, "value");
        QTEST(int(reading.Status), "status");
        // No input, NaN lap times included, may give a NaN value.
        QVERIFY(!std::isnan(reading.Value));
        // The trace line begins with the trimmed text followed by a space.
        QVERIFY(QByteArray::fromStdString(*trace.Text).startsWith(text.trimmed().toLatin1() + " "));
    }

    void validDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("valid");
        // The separator is the locale's; a date written with another one is still valid if it
        // keeps to it throughout.
        QTest::newRow("locale date") << "12/03/2026" << QChar('/') << true;
        QTest::newRow("short parts") << "1/2/3" << QChar('/') << true;
        QTest::newRow("another separator than the locale's") << "12.03.2026" << QChar('/') << true;
        // A valid date has exactly three non-empty digit parts joined by one separator character,
        // so names with dots or dashes fail.
        QTest::newRow("letters") << "a/b/c" << QChar('/') << false;
        QTest::newRow("hyphenated name") << "Anne-Marie Smith-Jones" << QChar('-') << false;
        QTest::newRow("initials") << "J.R. Smith" << QChar('.') << false;
        QTest::newRow("mixed separators") << "12/03.2026" << QChar('/') << false;
        QTest::newRow("empty part") << "12//2026" << QChar('/') << false;
        QTest::newRow("trailing text") << "12/03/2026x" << QChar('/') << false;
        QTest::newRow("three separators") << "1/2/3/4" << QChar('/') << false;
    }

    void validDate()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QTEST(ValidDate(text.toStdString(), char(separator.unicode())), "valid");
    }

    void twoDigitYearsLieWithinEightyYearsBeforeAndNineteenAfter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Two-digit years fall from 80 years before Today()'s year to 19 after it: 45 lands ahead
        // and 46 back.
        QTest::newRow("19 years ahead") << "01/01/45" << QDate(2045, 1, 1);
        QTest::newRow("80 years back") << "01/01/46" << QDate(1946, 1, 1);
        QTest::newRow("this century") << "01/01/26" << QDate(2026, 1, 1);
    }

    void twoDigitYearsLieWithinEightyYearsBeforeAndNineteenAfter()
    {
        QFETCH(QString, text);
        // Read day first with a slash separator.
        QTEST(ResultDate(text.toStdString(), DayMonthOrder::DayFirst, '/', Today()), "date");
    }

    void tracesTheMatrix()
    {
        ResultsMatrix matrix;
        CollectedTrace trace;
        ReadResultsMatrix(matrix, Lines("Ann, 1, 2, 12/03/2026, 8:5 1340 42.35"), TenthsSchedule(),
                          LocaleNamed("en_GB"), Today(), trace.Trace());
        // Days from 30 December 1899 to the result's date, the form the trace calls native,
        // printed 10 wide with one decimal.
        const int days = int(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 12)));
        // 12/03 could be either way round: the trace says how it was read.
        const std::string expected = "8:5 1340 42.35 8.50\r\n\n\r\n\rKORVALINDESSET RESULTS MATRIX\r\n"
                                     "DATES: no date settles which number is the day; read day first, as the "
                                     "program saves them\r\n"
                                     " DATES IN NATIVE FORM >>" +
                                     QString("%1").arg(double(days), 10, 'f', 1).toStdString() +
                                     "\n\r\n\r\r\n                 Ann       8.50   8:5 1340 42.35\r\n";
        // The trace holds the decoded result line, the header, the date note, the native dates and
        // one line for Ann with her score and text.
        QCOMPARE(*trace.Text, expected);
    }
};

QTEST_GUILESS_MAIN(TestResultsReader)
#include "test_results_reader.moc"
