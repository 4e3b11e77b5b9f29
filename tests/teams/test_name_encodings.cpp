// Names in every alphabet through a team's file: a team whose names all fit
// Windows-1252 is written in it, byte for byte as always; a team with a name
// it lacks is written as UTF-8 behind the byte-order mark. Either way the
// name reads back, takes its results, goes through the journal and reaches
// the statistics and the CSV unchanged.

#include "definitions/line_fields.h"
#include "platform/ansi_text.h"
#include "platform/diagnostic_log.h"
#include "platform/locale_facts.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "statistics/results_chart.h"
#include "statistics/results_csv.h"
#include "statistics/results_matrix.h"
#include "support/file_bytes.h"
#include "teams/players_file.h"
#include "teams/players_file_text.h"
#include "teams/players_rewrite.h"
#include "teams/recording_journal.h"
#include "teams/results_saving.h"
#include "teams/team_names.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <set>

namespace {

const QByteArray Mark = "\xEF\xBB\xBF";

QString CaseDir(const QString& name)
{
    return QString(KV_TEST_DATA_DIR) + "/teams/encoding/" + name + "/";
}

PlayerRoster LoadFile(const QString& path)
{
    PlayerRoster roster;
    std::string teamName;
    LineFields fields;
    DiagnosticLog log;
    LoadRoster(roster, teamName, fields, log, ReadPlayersFileLines(path));
    return roster;
}

void Record(RosterSlot& slot, const std::string& score, const std::string& distance, const std::string& vo2)
{
    slot.Score = score;
    slot.Distance = distance;
    slot.Vo2 = vo2;
    slot.Caption = slot.Name + " " + score;
}

// The player line of the file (UTF-8) that starts with name.
std::string LineOf(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& line : lines) {
        if (line.starts_with(name))
            return line;
    }
    return "<no line of " + name + ">";
}

} // namespace

class TestNameEncodings : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fitsWindows1252");
        QTest::newRow("Polish") << QString::fromUtf8("Łukasz Żółkiewski") << false;
        QTest::newRow("Czech") << QString::fromUtf8("Antonín Dvořák") << false;
        QTest::newRow("Turkish") << QString::fromUtf8("Işıl Güneş") << false;
        QTest::newRow("Greek") << QString::fromUtf8("Ελένη Παππά") << false;
        QTest::newRow("Cyrillic") << QString::fromUtf8("Иван Петров") << false;
        QTest::newRow("decomposed accents") << QString::fromUtf8("Zoe\u0308 Ruiz") << false;
        QTest::newRow("Windows-1252") << QString::fromUtf8("José Œrsted") << true;
    }
    // A new team with the name, saved into and read back as the main window,
    // the statistics and the CSV read it.
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, fitsWindows1252);
        const std::string bytes = utf8::Bytes(name);
        QTemporaryDir folder;
        const QString path = folder.filePath("SquadPlayers.txt");
        PlayerRows rows;
        rows[0] = {"Ann", "7", "52", -1, {}, {}};
        rows[1] = {bytes, "8", "60", -1, {}, {}};
        textfile::SafeReplace(path, PlayersFileContent(NewTeamLines("Squad", rows)));

        // The name's column is 25 characters wide, however many bytes they take.
        const QByteArray written = ReadBytes(path);
        QCOMPARE(written.startsWith(Mark), !fitsWindows1252);
        const std::string padded = FixWidth(bytes, 25) + ", 8 , 60 ";
        QCOMPARE(utf8::CharacterCount(FixWidth(bytes, 25)), std::size_t(25));
        QVERIFY(written.contains(QByteArray::fromStdString(fitsWindows1252 ? ansi::Utf8ToAnsi(padded) : padded)));

        PlayerRoster roster = LoadFile(path);
        QCOMPARE(roster.PlayersCount, 2);
        QCOMPARE(roster.Slots[1].Name, bytes);
        Record(roster.Slots[1], "9:4", "1520", "45.20");
        const ResultsSaveOutcome saved = SaveRecordedResults(path, roster, "12/03/2026", {});
        QCOMPARE(saved.Saved, std::vector<int>{2});

        QCOMPARE(ReadBytes(path).startsWith(Mark), !fitsWindows1252);
        const std::vector<std::string> lines = ReadPlayersFileLines(path);
        QCOMPARE(LineOf(lines, bytes), padded + ",  12/03/2026, 9:4 1520 45.20");
        QCOMPARE(LoadFile(path).Slots[1].Name, bytes);

        const environment::LocaleFacts locale = environment::LocaleFactsFor(QLocale("en_GB"));
        StageSchedule schedule;
        schedule.LapTime.fill(6.0f);
        ResultsMatrix matrix;
        ReadResultsMatrix(matrix, lines, schedule, locale, QDate(2026, 12, 13), {});
        QCOMPARE(matrix.PlayerNames, (std::vector<std::string>{"Ann", bytes}));
        QCOMPARE(matrix.ResultTexts[1][0], std::string("9:4 1520 45.20"));
        const std::string csv = ResultsCsv(matrix, locale, QDate(2026, 12, 13));
        QVERIFY2(utf8::IsValid(csv), csv.c_str());
        QVERIFY2(csv.find("\r\n\"" + bytes + "\",2026-03-12,9,4,1520,45.20,") != std::string::npos, csv.c_str());
    }

    // Results saved into an existing file: one that fits Windows-1252 comes
    // out byte for byte as it always did, a UTF-8 one beyond it stays UTF-8,
    // and a marked UTF-8 file whose names all fit goes back to Windows-1252.
    void savedFiles_data()
    {
        QTest::addColumn<QString>("dir");
        for (const char* name : {"fits-1252", "beyond-1252", "marked-but-fits"})
            QTest::newRow(name) << CaseDir(name);
    }
    void savedFiles()
    {
        QFETCH(QString, dir);
        QTemporaryDir folder;
        const QString path = folder.filePath("TeamPlayers.txt");
        QVERIFY(QFile::copy(dir + "input.txt", path));
        PlayerRoster roster = LoadFile(path);
        // "k|score|distance|vo2": a result recorded on slot k.
        for (const std::string& line : textfile::ReadLines(dir + "results.txt")) {
            const QStringList parts = QString::fromStdString(line).split('|');
            Record(roster.Slots[std::size_t(parts[0].toInt() - 1)], parts[1].toStdString(), parts[2].toStdString(),
                   parts[3].toStdString());
        }
        const ResultsSaveOutcome saved = SaveRecordedResults(path, roster, "12/03/2026", {});
        QVERIFY(saved.Unmatched.empty());
        QCOMPARE(ReadBytes(path), ReadBytes(dir + "expected.txt"));
    }

    // The editor renames a player of a Windows-1252 file to a name beyond
    // it: the whole file turns UTF-8, every old result kept; renamed back,
    // it is Windows-1252 again.
    void renameAcrossTheEncodings()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("TeamPlayers.txt");
        QVERIFY(QFile::copy(CaseDir("fits-1252") + "input.txt", path));
        const std::vector<std::string> before = ReadPlayersFileLines(path);
        PlayerRows rows;
        LineFields fields;
        std::size_t r = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (ClassifyPlayersLine(fields, before[i]) == PlayersLineKind::Player)
                rows[r++] = {fields[0], fields[1], fields[2], int(i), fields[0], {}};
        }
        const std::string oldName = rows[0].Name;
        rows[0].Name = "Łukasz Dvořák";
        textfile::SafeReplace(path, PlayersFileContent(RewritePlayersLines(before, "Jägers", rows, '/')));
        QVERIFY(ReadBytes(path).startsWith(Mark + "TEAM = J\xC3\xA4gers"));
        const std::vector<std::string> renamed = ReadPlayersFileLines(path);
        QVERIFY2(LineOf(renamed, "Łukasz Dvořák").ends_with(",  05/03/2026, 8:2 1300 41.00"),
                 LineOf(renamed, "Łukasz Dvořák").c_str());
        QCOMPARE(LoadFile(path).Slots[0].Name, std::string("Łukasz Dvořák"));

        rows[0].Name = oldName;
        for (std::size_t i = 0, k = 0; i < renamed.size(); ++i) {
            if (ClassifyPlayersLine(fields, renamed[i]) == PlayersLineKind::Player)
                rows[k++].OldLine = int(i);
        }
        rows[0].OldName = "Łukasz Dvořák";
        textfile::SafeReplace(path, PlayersFileContent(RewritePlayersLines(renamed, "Jägers", rows, '/')));
        const QByteArray back = ReadBytes(path);
        QVERIFY(!back.startsWith(Mark));
        QVERIFY(back.contains("Jos\xE9 Ruiz"));
        QVERIFY(back.contains("TEAM = J\xE4gers"));
    }

    // A result journalled under a name beyond Windows-1252 is offered and
    // saved back onto that player's line after a crash; a journal an
    // earlier version wrote in Windows-1252 reads the same.
    void journalRoundTrip()
    {
        QTemporaryDir folder;
        const QString team = QString::fromUtf8("DrużynaPlayers.txt");
        QVERIFY(QFile::copy(CaseDir("beyond-1252") + "input.txt", folder.filePath(team)));
        RecordingJournal journal;
        journal.SetPath(folder.filePath(JournalFileName));
        const std::string teamFile = utf8::Bytes(team);
        journal.RecordStart(teamFile, "Drużyna");
        journal.RecordResult({teamFile, "Drużyna", 2, "Antonín Dvořák", "01/02/2026", "7:3", "1100", "38.50", ""});
        {
            QFile file(journal.Path());
            QVERIFY(file.open(QIODevice::Append));
            // The team's file and name in UTF-8, the player's in Windows-1252.
            file.write("RESULT\t" + team.toUtf8() + "\tDru\xC5\xBCyna\t6\tJos\xE9 Ruiz\t01/02/2026\t4:4\t500\t25.10\n");
        }
        const std::vector<UnsavedResults> unsaved = ReadUnsavedResults(journal.Path());
        QCOMPARE(unsaved.size(), std::size_t(1));
        QCOMPARE(unsaved[0].TeamName, std::string("Drużyna"));
        QCOMPARE(unsaved[0].Results.size(), std::size_t(2));
        QCOMPARE(unsaved[0].Results[0].Player, std::string("Antonín Dvořák"));
        QCOMPARE(unsaved[0].Results[1].Player, std::string("José Ruiz"));

        LineFields fields;
        DiagnosticLog log;
        const JournalSaveOutcome outcome = SaveJournalResults(folder.path() + "/", unsaved[0], fields, log);
        QCOMPARE(outcome.Saved, 2);
        QVERIFY(outcome.NotSaved.empty());
        QVERIFY(ReadBytes(folder.filePath(team)).startsWith(Mark));
        const std::vector<std::string> lines = ReadPlayersFileLines(folder.filePath(team));
        QVERIFY(LineOf(lines, "Antonín Dvořák").ends_with(",  01/02/2026, 7:3 1100 38.50"));
        QVERIFY(LineOf(lines, "José Ruiz").ends_with(",  01/02/2026, 4:4 500 25.10"));
        // Saved once: the journal's results are not offered again.
        journal.RecordSaved(teamFile, 2, "Antonín Dvořák");
        journal.RecordSaved(teamFile, 6, "José Ruiz");
        QVERIFY(ReadUnsavedResults(journal.Path()).empty());
    }

    // The chart's legend cuts long names between letters, never inside one,
    // and names alike keep their differing ends.
    void legendCutsBetweenLetters()
    {
        StatisticsChart chart;
        chart.Matrix.PlayerNames = {"Αλέξανδρος Παπαδόπουλος-Κωνσταντίνου", "Αλέξανδρος Παπαδόπουλος-Καραγιάννης",
                                    "Łukasz Żółkiewski-Brzęczyszczykiewicz"};
        chart.Matrix.Scores.assign(3, {});
        chart.Matrix.ResultTexts.assign(3, {});
        ResetChartView(chart.View, chart.Width);
        QImage picture(chart.Width, chart.Height, QImage::Format_RGB32);
        QPainter canvas(&picture);
        const std::vector<std::string> names = LegendNames(canvas, chart, 1);
        QCOMPARE(names.size(), std::size_t(3));
        QCOMPARE(std::set<std::string>(names.begin(), names.end()).size(), std::size_t(3));
        for (std::size_t r = 0; r < names.size(); ++r) {
            QVERIFY2(utf8::IsValid(names[r]), names[r].c_str());
            QVERIFY2(names[r].find("\u2026") != std::string::npos, names[r].c_str());
        }
    }

    // What a players-file reader keeps: every letter and the accents joined
    // to them, in any alphabet; not the signs, which the editor and the team
    // name refuse by name.
    void keptCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unkept"); // empty: all kept
        QTest::newRow("letters of five alphabets") << QString::fromUtf8("Łódź Dvořák Işık Ωμέγα Жанна") << QString();
        QTest::newRow("Windows-1252 letters and quotes") << QString::fromUtf8("O’Neil Ærø Šárka") << QString();
        QTest::newRow("joined accent") << QString::fromUtf8("Zoe\u0308") << QString();
        QTest::newRow("Windows-1252 sign") << QString::fromUtf8("Team × 3") << QString::fromUtf8("×");
        QTest::newRow("sign beyond Windows-1252") << QString::fromUtf8("Ann ☺") << QString::fromUtf8("☺");
        QTest::newRow("letter beyond the first plane") << QString::fromUtf8("Ann 𝐀") << QString();
        QTest::newRow("separator") << QString::fromUtf8("Łukasz, Jr") << QString(",");
    }
    void keptCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, unkept);
        QCOMPARE(utf8::Text(FirstUnkeptCharacter(utf8::Bytes(text))), unkept);
        const QString problem = TeamNameProblem(text, {});
        if (unkept.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY(!problem.isEmpty());
    }
};

QTEST_MAIN(TestNameEncodings)
#include "test_name_encodings.moc"
