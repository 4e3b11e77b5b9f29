// The players-file format: the roster reader, appending saved results and
// the editor's rewrite, checked against golden files (input + expected).

#include "platform/diagnostic_log.h"
#include "platform/text_file.h"
#include "support/file_bytes.h"
#include "teams/player_details.h"
#include "teams/players_file.h"
#include "teams/players_rewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the folder of one golden case from the KV_TEST_DATA_DIR macro, ending in a slash so
// callers can append "input.txt", "expected.txt" and the like directly.
QString CaseDir(const QString& group, const QString& name)
{
    return QString(KV_TEST_DATA_DIR) + "/teams/" + group + "/" + name + "/";
}

// Declares the single "dir" column and adds one data row per subfolder of teams/<group>, named
// after that subfolder. "." and ".." are skipped, and plain files lying in the group folder never
// become rows.
void AddCases(const QString& group)
{
    QTest::addColumn<QString>("dir");
    const QDir dir(QString(KV_TEST_DATA_DIR) + "/teams/" + group);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QTest::newRow(qPrintable(name)) << CaseDir(group, name);
}

// Loads a roster from lines held in memory, with a fresh field buffer and a log that is never
// opened or read. teamName is passed by reference so the caller sees whatever name LoadRoster
// sets.
PlayerRoster LoadedRoster(const std::vector<std::string>& lines, std::string& teamName)
{
    PlayerRoster roster;
    LineFields fields;
    DiagnosticLog log;
    LoadRoster(roster, teamName, fields, log, lines);
    return roster;
}

// "k|score|distance|vo2" per line: a result recorded on slot k.
void RecordResults(PlayerRoster& roster, const QString& path)
{
    // Each results line names a 1-based slot in its first field, so "2|4:0|420|29.50" fills
    // Slots[1] with score 4:0, distance 420 and vo2 29.50.
    for (const std::string& line : textfile::ReadLines(path)) {
        const QStringList parts = QString::fromStdString(line).split('|');
        RosterSlot& slot = roster.Slots[std::size_t(parts[0].toInt() - 1)];
        slot.Score = parts[1].toStdString();
        slot.Distance = parts[2].toStdString();
        slot.Vo2 = parts[3].toStdString();
        // The caption is rebuilt as name, blank and score, for example "Ann 4:0", the same form
        // samePlayerNameTwice writes by hand.
        slot.Caption = slot.Name + " " + slot.Score;
    }
}

// Team name, then one "name|no|weight" or "name|no|weight|born|sex" line
// per row (empty: an empty row).
PlayerRows ReadRows(const QString& path, std::string& teamName)
{
    // The first line is the team name. lines.at(0) throws std::out_of_range on an empty rows.txt,
    // so every case must have at least that line.
    const std::vector<std::string> lines = textfile::ReadLines(path);
    teamName = lines.at(0);
    PlayerRows rows;
    // File line r fills row r-1, so the second file line becomes rows[0]. A line with other than 3
    // or 5 fields, such as an empty one, leaves its row default-built, which is an empty row.
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const QStringList parts = QString::fromStdString(lines[r]).split('|');
        // The fourth value, -1, is the old line index for a row that was filled from no file line,
        // the same mark rowsKeepTheirLines uses for its "new row" case.
        if (parts.size() == 3 || parts.size() == 5)
            rows[r - 1] = {parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString(), -1, {}, {}};
        // StoredBirth(...).value() throws bad_optional_access when the birth is one StoredBirth
        // rejects, so a five-field row must hold a valid birth.
        if (parts.size() == 5)
            rows[r - 1].Details = {StoredBirth(parts[3].toStdString()).value(), SexOfLetter(parts[4].toStdString())};
    }
    return rows;
}

} // namespace

// A QtTest case: each private slot is a test, and a slot ending in _data supplies the rows its
// twin fetches with QFETCH.
class TestPlayersFile : public QObject {
    Q_OBJECT
private slots:
    void readGolden_data() { AddCases("read"); }
    void readGolden()
    {
        QFETCH(QString, dir);
        QTemporaryDir temp;
        DiagnosticLog log;
        // The log goes to a temporary file so its text can be compared byte for byte with
        // expected_log.txt. LogClose runs before that file is read back.
        LogOpen(log, temp.filePath("test.txt"));
        PlayerRoster roster;
        // The roster and team name start with state that loading must clear or overwrite: an
        // unsaved flag, slot 3 marked as not taking part, "Eve" excluded, a stray score on slot 8
        // and a previous team name.
        roster.ScoresUnsaved = true;
        roster.Slots[2].TakingPart = false; // a mark left by the team loaded before
        roster.Excluded = {"Eve"};
        roster.Slots[7].Score = "9:9";
        LineFields fields;
        std::string teamName = "Previous team";
        LoadRoster(roster, teamName, fields, log, textfile::ReadLines(dir + "input.txt"));
        LogClose(log);

        // The dump is "TEAM <name>", "COUNT <n>", "NEXT <k>", then one "<k> <name>" per loaded
        // slot. It is joined and compared with expected.txt.
        std::vector<std::string> dump{"TEAM " + teamName, "COUNT " + IntToText(roster.PlayersCount),
                                      "NEXT " + IntToText(roster.NextSlot)};
        // Every slot is checked, not only the filled ones: captions reset to plain names, no
        // result fields are left, and slots past PlayersCount must have empty names.
        for (int k = 1; k <= RosterSize; ++k) {
            const RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
            QCOMPARE(slot.Caption, slot.Name);
            QVERIFY(slot.Score.empty() && slot.Distance.empty() && slot.Vo2.empty());
            // TakingPart is false exactly where the name is Eve. The old mark on slot 3 is
            // dropped, so the Excluded list decides and the slot position does not.
            QCOMPARE(slot.TakingPart, slot.Name != "Eve"); // the mark follows the name
            if (k <= roster.PlayersCount)
                dump.push_back(IntToText(k) + " " + slot.Name);
            else
                QVERIFY(slot.Name.empty());
        }
        QCOMPARE(QByteArray::fromStdString(textfile::JoinLines(dump)), ReadBytes(dir + "expected.txt"));
        QCOMPARE(ReadBytes(temp.filePath("test.txt")), ReadBytes(dir + "expected_log.txt"));
        // Loading leaves the unsaved flag alone.
        QVERIFY(roster.ScoresUnsaved);
    }

    // Results recorded in a run, saved twice (12/03 and 19/03).
    void saveGolden_data() { AddCases("save"); }
    // Each case is loaded from input.txt, given the results in results.txt, then saved twice. The
    // second save takes the first save's lines, so expected.txt shows both dated entries, and
    // neither save may report an unmatched slot.
    void saveGolden()
    {
        QFETCH(QString, dir);
        const std::vector<std::string> input = textfile::ReadLines(dir + "input.txt");
        std::string teamName;
        PlayerRoster roster = LoadedRoster(input, teamName);
        RecordResults(roster, dir + "results.txt");
        const ResultsAppended first = AppendRecordedResults(input, roster, "12/03/2026");
        const ResultsAppended second = AppendRecordedResults(first.Lines, roster, "19/03/2026");
        QVERIFY(first.Unmatched.empty() && second.Unmatched.empty());
        QCOMPARE(QByteArray::fromStdString(textfile::JoinLines(second.Lines)), ReadBytes(dir + "expected.txt"));
    }

    void rewriteGolden_data() { AddCases("rewrite"); }
    // With an input.txt the existing file is rewritten from the rows, with '/' as the date
    // separator. Without one, NewTeamLines builds the file from the team name and rows alone.
    void rewriteGolden()
    {
        QFETCH(QString, dir);
        std::string teamName;
        const PlayerRows rows = ReadRows(dir + "rows.txt", teamName);
        const std::vector<std::string> lines =
            QFile::exists(dir + "input.txt")
                ? RewritePlayersLines(textfile::ReadLines(dir + "input.txt"), teamName, rows, '/')
                : NewTeamLines(teamName, rows);
        QCOMPARE(QByteArray::fromStdString(textfile::JoinLines(lines)), ReadBytes(dir + "expected.txt"));
    }

    // Opening the editor on its own file and pressing OK again and again:
    // after the first time (a kept player line carries one blank more after
    // the weight) nothing changes; no blank piles up, no line moves or
    // doubles.
    void rewriteIsStable_data() { AddCases("rewrite"); }
    void rewriteIsStable()
    {
        QFETCH(QString, dir);
        // Each Player-kind line, in file order, fills the next row with its three fields, its own
        // line index and its name as the old name. Its details are looked up by name and number.
        // Settings, comments and ignored lines give no row, and the loop stops once the rows are
        // full.
        auto shownRows = [](const std::vector<std::string>& lines) { // as the editor shows the file
            PlayerRows rows;
            LineFields fields;
            const std::vector<NamedPlayerDetails> details = ReadPlayerDetails(lines);
            std::size_t r = 0;
            for (std::size_t i = 0; i < lines.size() && r < rows.size(); ++i) {
                if (ClassifyPlayersLine(fields, lines[i]) == PlayersLineKind::Player)
                    rows[r++] = {fields[0], fields[1], fields[2],
                                 int(i),    fields[0], DetailsOfPlayer(details, fields[0], fields[1])};
            }
            return rows;
        };
        std::string teamName;
        // ReadRows runs only for the team name; its rows are dropped, since the rows here come
        // from the file itself.
        ReadRows(dir + "rows.txt", teamName);
        const std::vector<std::string> expected = textfile::ReadLines(dir + "expected.txt");
        // The first rewrite of the golden output may change characters but must keep the line
        // count. The second rewrite must then return exactly what the first did.
        const std::vector<std::string> once = RewritePlayersLines(expected, teamName, shownRows(expected), '/');
        QCOMPARE(once.size(), expected.size());
        QCOMPARE(RewritePlayersLines(once, teamName, shownRows(once), '/'), once);
    }

    // How the main window's reader takes single lines.
    void readerLines_data()
    {
        // Each row gives raw line bytes, the expected kind as an int, whether IsTeamLine accepts
        // the line, and the first three fields joined by "|".
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("teamLine");
        QTest::addColumn<QString>("fields"); // fields 0 to 2 joined by "|"
        const int setting = int(PlayersLineKind::Setting), comment = int(PlayersLineKind::Comment);
        const int ignored = int(PlayersLineKind::Ignored), player = int(PlayersLineKind::Player);
        // A setting splits at '=' into key and value, with the value's trailing blanks dropped.
        // The text after ';' becomes the third field.
        QTest::newRow("team line") << QByteArray("TEAM = Tigers       ;TEAM NAME") << setting << true
                                   << "TEAM|Tigers|TEAM NAME";
        QTest::newRow("team line, no blanks") << QByteArray("TEAM=Tigers") << setting << true << "TEAM|Tigers|";
        // The key "team" in lower case is still a setting but not a team line, so IsTeamLine tells
        // the key's case apart.
        QTest::newRow("lower-case team line") << QByteArray("team = Tigers") << setting << false << "team|Tigers|";
        QTest::newRow("other setting") << QByteArray("Ann Smith = 7") << setting << false << "Ann Smith|7|";
        // A star anywhere in the line (front, middle or end) makes it a comment. Its fields are
        // still read, with the star removed.
        QTest::newRow("star in front") << QByteArray("*Ann, 7, 52") << comment << false << "Ann|7|52";
        QTest::newRow("star inside a name") << QByteArray("An*n, 7, 52") << comment << false << "Ann|7|52";
        QTest::newRow("star at the end") << QByteArray("Ann, 7, 52 *") << comment << false << "Ann|7|52";
        QTest::newRow("blanks around separators")
            << QByteArray("  Ann Smith ,  7 , 52  ") << player << false << "Ann Smith|7|52";
        QTest::newRow("no blanks") << QByteArray("Ann Smith,7,52") << player << false << "Ann Smith|7|52";
        // Semicolons split player fields just as commas do.
        QTest::newRow("semicolons") << QByteArray("Ann Smith;7;52") << player << false << "Ann Smith|7|52";
        QTest::newRow("name only") << QByteArray("Ann Smith") << player << false << "Ann Smith||";
        QTest::newRow("parentheses") << QByteArray("(Ann Smith), 7, 52") << player << false << "Ann Smith|7|52";
        // Parentheses are dropped but their contents kept: "Smith (jnr), (8)" gives name "Smith
        // jnr" and number 8.
        QTest::newRow("parenthesised suffix") << QByteArray("Smith (jnr), (8)") << player << false << "Smith jnr|8|";
        QTest::newRow("tabs dropped") << QByteArray("\tBob\t,\t8") << player << false << "Bob|8|";
        QTest::newRow("apostrophe kept") << QByteArray("O'Neil, 3") << player << false << "O'Neil|3|";
        // The high bytes in this row are kept unchanged, while the ones in the next row are
        // dropped. Both sides go through Latin-1 so each byte stays one code point.
        QTest::newRow("Windows-1252 letters kept")
            << QByteArray("Jos\xe9 Zo\xeb \x8a\x8c\x8e\x9a\x9c\x9e\x9f \xc0\xff, 4") << player << false
            << QString::fromLatin1("Jos\xe9 Zo\xeb \x8a\x8c\x8e\x9a\x9c\x9e\x9f \xc0\xff|4|");
        QTest::newRow("signs and symbols dropped") << QByteArray("A\xd7\xf7\xa9\x80"
                                                                 "B, 4")
                                                   << player << false << "AB|4|";
        // A line whose name field is empty is ignored even though it has a number and weight, yet
        // those fields are still filled in.
        QTest::newRow("empty name field") << QByteArray("  , 9, 99") << ignored << false << "|9|99";
        QTest::newRow("empty line") << QByteArray("") << ignored << false << "||";
        QTest::newRow("only dropped characters") << QByteArray("(#!)") << ignored << false << "||";
    }
    void readerLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(bool, teamLine);
        QFETCH(QString, fields);
        LineFields split;
        // One LineFields buffer is filled by ClassifyPlayersLine and then passed, with the line,
        // to IsTeamLine before the fields are compared.
        QCOMPARE(int(ClassifyPlayersLine(split, line.toStdString())), kind);
        QCOMPARE(IsTeamLine(split, line.toStdString()), teamLine);
        // fromLatin1 turns each byte into one code point, matching how the expected field strings
        // were built.
        QCOMPARE(QString::fromLatin1((split[0] + "|" + split[1] + "|" + split[2]).c_str()), fields);
    }

    // The file changed after it was loaded: a result follows its player's
    // name, never lands on another player, and a player whose line is gone
    // is reported.
    void saveAfterTheFileChanged()
    {
        // Three players are loaded and slot k gets score "k:1". The file saved into has been
        // reordered, and Cy's line renamed to "Cy Old".
        std::string team;
        PlayerRoster roster = LoadedRoster({"Ann, 1", "Bob, 2", "Cy, 3"}, team);
        for (int k : {1, 2, 3}) {
            RosterSlot& slot = roster.Slots[std::size_t(k - 1)];
            slot.Score = IntToText(k) + ":1";
            slot.Distance = "100";
            slot.Vo2 = "20.00";
            slot.Caption = slot.Name + " " + slot.Score;
        }
        // Results follow names: Bob's line gets 2:1 and Ann's gets 1:1, each appended as ",  date,
        // score distance vo2". "Cy Old" stays untouched, and slot 3 is reported as unmatched by
        // its 1-based number.
        const ResultsAppended saved = AppendRecordedResults({"Bob, 2", "Cy Old, 3", "Ann, 1"}, roster, "d/m/y");
        const std::vector<std::string> expected{"Bob, 2,  d/m/y, 2:1 100 20.00", "Cy Old, 3",
                                                "Ann, 1,  d/m/y, 1:1 100 20.00"};
        QCOMPARE(saved.Lines, expected);
        QCOMPARE(saved.Unmatched, std::vector<int>{3});
    }

    // Two players of one name: each result reaches its own player's line.
    void samePlayerNameTwice()
    {
        std::string team;
        // Both lines read "Ann", and only the second slot has a result. The expected file puts it
        // on "Ann, 2" and leaves the first Ann line alone.
        PlayerRoster roster = LoadedRoster({"Ann, 1", "Ann, 2"}, team);
        RosterSlot& second = roster.Slots[1];
        second.Score = "4:0";
        second.Distance = "420";
        second.Vo2 = "29.50";
        second.Caption = "Ann 4:0";
        const std::vector<std::string> expected{"Ann, 1", "Ann, 2,  d, 4:0 420 29.50"};
        QCOMPARE(AppendRecordedResults({"Ann, 1", "Ann, 2"}, roster, "d").Lines, expected);
    }

    // A row keeps the line it was filled from: an edited name is a rename
    // that keeps the results; a cleared row is a removal; a name typed
    // over another player's name finds that player's line.
    void rowsKeepTheirLines_data()
    {
        // In each row entry, "old line" is an index into the old file: 3 is Ann Smith's line, 4 is
        // Bob's and -1 is none.
        QTest::addColumn<QStringList>("rows");    // "name|old line" per row
        QTest::addColumn<QStringList>("players"); // "name|No.|weight|results of (A, B or -)"
        QTest::addColumn<QStringList>("comments");
        QTest::newRow("spelling corrected")
            << QStringList{"Anne Smith|3", "Bob|4"} << QStringList{"Anne Smith|7|52|A", "Bob|8|60|B"} << QStringList{};
        QTest::newRow("row cleared") << QStringList{"|3", "Bob|4"} << QStringList{"Bob|8|60|B"}
                                     << QStringList{"*Ann Smith, 7, 52,  01/01/2026, 3:1 100 20.00"};
        QTest::newRow("names swapped") << QStringList{"Bob|3", "Ann Smith|4"}
                                       << QStringList{"Bob|7|52|B", "Ann Smith|8|60|A"} << QStringList{};
        QTest::newRow("new row") << QStringList{"Ann Smith|3", "Bob|4", "Cy|-1"}
                                 << QStringList{"Ann Smith|7|52|A", "Bob|8|60|B", "Cy|9|70|-"} << QStringList{};
    }
    void rowsKeepTheirLines()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, players);
        QFETCH(QStringList, comments);
        // The old file has the team line and two blank lines, Ann Smith at index 3 and Bob at
        // index 4. Each player line carries one saved result.
        const std::vector<std::string> old{"TEAM = T       ;TEAM NAME", "", "",
                                           "Ann Smith, 7, 52,  01/01/2026, 3:1 100 20.00",
                                           "Bob, 8, 60,  01/01/2026, 4:1 140 22.00"};
        // The number and weight depend on the row's position (row 0 gets 7 and 52, row 1 gets 8
        // and 60), whatever name the row holds.
        const char* numbers[] = {"7", "8", "9"};
        const char* weights[] = {"52", "60", "70"};
        PlayerRows editor;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList parts = rows[r].split('|');
            const int line = parts[1].toInt();
            // The old name is the name stored on the row's old line, or empty for a new row.
            editor[std::size_t(r)] = {parts[0].toStdString(),
                                      numbers[r],
                                      weights[r],
                                      line,
                                      line >= 0 ? StoredPlayerName(old[std::size_t(line)]) : std::string(),
                                      {}};
        }
        const std::vector<std::string> lines = RewritePlayersLines(old, "T", editor, '/');
        std::vector<std::string> expected{old[0], "", ""};
        for (const QString& player : players) {
            const QStringList p = player.split('|');
            std::string line = PlayerFixedFields(p[0].toStdString(), p[1].toStdString(), p[2].toStdString());
            if (p[3] != "-")
                line += " " + SavedResultsTail(old[p[3] == "A" ? 3 : 4], '/');
            expected.push_back(line);
        }
        expected.insert(expected.end(), {"", ""});
        for (const QString& comment : comments)
            expected.push_back(comment.toStdString());
        QCOMPARE(lines, expected);
    }

    void savedResultsTail_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("tail");
        // The saved tail is the part holding results, starting at its comma. A line with only
        // name, number and weight has none.
        QTest::newRow("none") << QByteArray("Ann                      , 7 , 52 ") << QByteArray();
        QTest::newRow("after the weight")
            << QByteArray("Ann, 7 , 52 ,  12.03.2026, 9:4 1520 45,20") << QByteArray(",  12.03.2026, 9:4 1520 45,20");
        QTest::newRow("no weight") << QByteArray("Ann, 7,  12.03.2026, 9:4") << QByteArray(",  12.03.2026, 9:4");
        QTest::newRow("no number or weight") << QByteArray("Ann,  12.03.2026, 9:4") << QByteArray(",  12.03.2026, 9:4");
        // ".." is too short to be read as a date, so it and "5" count as fixed fields and only ",
        // x" remains.
        QTest::newRow("a short field is no date") << QByteArray("Ann, .., 5, x") << QByteArray(", x");
    }
    void savedResultsTail()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tail);
        // '.' is passed as the date separator, matching the dotted dates in these rows.
        QCOMPARE(QByteArray::fromStdString(SavedResultsTail(line.toStdString(), '.')), tail);
    }

    // Births as a coach types them, and what is stored of them.
    void births_data()
    {
        // StoredBirth returns no value for a rejected birth. An empty entry is accepted and stores
        // empty text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("stored");
        QTest::newRow("year") << "2012" << true << "2012";
        QTest::newRow("date") << "2012-03-04" << true << "2012-03-04";
        // Surrounding blanks are trimmed and month and day are zero-padded, so " 2012-3-4 " is
        // stored as "2012-03-04".
        QTest::newRow("date without zeros, blanks") << " 2012-3-4 " << true << "2012-03-04";
        QTest::newRow("leap day") << "2012-02-29" << true << "2012-02-29";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("no such day") << "2013-02-29" << false << "";
        QTest::newRow("day first") << "04/03/2012" << false << "";
        QTest::newRow("two-digit year") << "12" << false << "";
        // Rejected entries are a day that does not exist, a day-first date, a two-digit year, a
        // year before 1900, a letter in place of a digit, and a year with only a month.
        QTest::newRow("before 1900") << "1899" << false << "";
        QTest::newRow("letters") << "2O12" << false << "";
        QTest::newRow("year and month") << "2012-03" << false << "";
    }
    void births()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, stored);
        const auto found = StoredBirth(typed.toStdString());
        QCOMPARE(found.has_value(), valid);
        if (valid)
            QCOMPARE(QString::fromStdString(*found), stored);
    }

    // Completed years on a test's date; a year alone counts from 1 July.
    void ages_data()
    {
        QTest::addColumn<QString>("born");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<int>("age"); // -1: none
        // A date birth counts completed years, so on 2024-03-03 a child born 2012-03-04 is 11, and
        // 12 a day later. A leap-day birth has its birthday on 1 March in other years, giving 10
        // on 28 Feb 2023 and 11 on 1 March.
        QTest::newRow("the day before the birthday") << "2012-03-04" << QDate(2024, 3, 3) << 11;
        QTest::newRow("on the birthday") << "2012-03-04" << QDate(2024, 3, 4) << 12;
        QTest::newRow("born on a leap day, 28 Feb") << "2012-02-29" << QDate(2023, 2, 28) << 10;
        QTest::newRow("born on a leap day, 1 March") << "2012-02-29" << QDate(2023, 3, 1) << 11;
        // A birth of only "2012" counts as 1 July 2012, giving 11 on 30 June 2024 and 12 on 1
        // July.
        QTest::newRow("year alone, 30 June") << "2012" << QDate(2024, 6, 30) << 11;
        QTest::newRow("year alone, 1 July") << "2012" << QDate(2024, 7, 1) << 12;
        QTest::newRow("test before the birth") << "2012-03-04" << QDate(2011, 1, 1) << -1;
        QTest::newRow("unreadable test date") << "2012-03-04" << QDate() << -1;
    }
    void ages()
    {
        QFETCH(QString, born);
        QFETCH(QDate, on);
        QFETCH(int, age);
        // Every born value here is readable, so ReadBirth is dereferenced directly. value_or(-1)
        // maps "no age" (a test before the birth, or a null QDate) to -1.
        QCOMPARE(AgeOn(*ReadBirth(born.toStdString()), on).value_or(-1), age);
    }

    // Players of one name are told apart by their shirt numbers; a No.
    // that finds no line falls back on the name only when one line has it.
    void detailsOfSameNamedPlayers()
    {
        // Details lines read "PLAYER = name; number; born; sex". The third Sam Lee line holds a
        // day-first birth and an unknown sex letter, and the starred line is a comment.
        const std::vector<std::string> lines{
            "TEAM = Lions       ;TEAM NAME",      "PLAYER = Sam Lee; 4; 2012; M", "PLAYER = Sam Lee; 5; 2013-01-02; F",
            "PLAYER = Sam Lee; 6; 31/12/2014; x", "PLAYER = Ann; 7; 2011; F",     "*PLAYER = Gone; 8; 2010; M",
        };
        const std::vector<NamedPlayerDetails> all = ReadPlayerDetails(lines);
        QCOMPARE(all.size(), std::size_t(4)); // the comment line is no PLAYER line
        auto born = [&](const std::string& name, const std::string& number) {
            const PlayerDetails d = DetailsOfPlayer(all, name, number);
            return QString::fromStdString(d.Born + "|" + SexLetter(d.Sex));
        };
        QCOMPARE(born("Sam Lee", "4"), "2012|M");
        // " 5" still finds Sam Lee No. 5, so the number's leading blank does not stop a match.
        QCOMPARE(born("Sam Lee", " 5"), "2013-01-02|F");
        QCOMPARE(born("Sam Lee", "6"), "|"); // an unreadable birth and sex read as none
        // No Sam Lee line has No. 9, and the name has three lines, so there is no fallback and
        // nothing is found.
        QCOMPARE(born("Sam Lee", "9"), "|"); // three lines of the name: none is his
        // No Ann line has No. 17, but exactly one line carries the name, so its details are used.
        QCOMPARE(born("Ann", "17"), "2011|F");
        // "Gone" appears only on a comment line, so no details are found.
        QCOMPARE(born("Gone", "8"), "|");
        // PlayerDetailsLine writes the same "PLAYER = name; number; born; sex" form that is read
        // above, and the trailing blank of "7 " is gone from the output.
        QCOMPARE(QString::fromStdString(PlayerDetailsLine("Ann", "7 ", {"2011", PlayerSex::Female})),
                 "PLAYER = Ann; 7; 2011; F");
    }
};

// QTEST_GUILESS_MAIN provides main with a QCoreApplication and no GUI. The .moc include is needed
// because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPlayersFile)
#include "test_players_file.moc"
