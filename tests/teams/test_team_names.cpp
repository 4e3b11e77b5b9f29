// Team names: which names the editor accepts (they become part of a file
// name), and how a players file's name gives the team's name.

#include "platform/ansi_text.h"
#include "teams/team_names.h"

#include <QTest>

class TestTeamNames : public QObject {
    Q_OBJECT
private slots:
    // What the coach types is what the file name, the team line and the list
    // show, or the editor says why not.
    void nameChecks_data()
    {
        // Each row pairs a name with the message TeamNameProblem should return; an empty QString
        // means the name is accepted.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        // The expected messages are the same constants the checked code returns, so each row
        // checks which rule fires rather than its wording.
        const QString empty = TeamNameEmptyMessage, taken = TeamNameTakenMessage;
        const QString unusable = TeamNameUnusableMessage, reserved = TeamNameReservedMessage;
        const QString separator = TeamNameSeparatorMessage, edge = TeamNameEdgeMessage;
        // unkept carries a %1 that each row fills with the offending character, such as the × sign
        // in Team 2 × 3.
        const QString unkept = TeamNameUnkeptMessage;
        QTest::newRow("plain") << "Under 16's" << QString();
        QTest::newRow("dots inside a word") << "St. Mary's A.F.C" << QString();
        QTest::newRow("two blanks inside") << "Under  16" << QString();
        QTest::newRow("60 characters") << QString(60, 'x') << QString();
        // Accented letters pass while ×, – and € are refused, though all are Windows-1252: the
        // rule is letter against sign, as the Cyrillic and Polish row further down also shows.
        QTest::newRow("Windows-1252 letters") << QString::fromUtf8("Jägers Ø") << QString();
        QTest::newRow("multiplication sign") << QString::fromUtf8("Team 2 × 3") << unkept.arg(QChar(0xD7));
        QTest::newRow("Windows-1252 signs") << QString::fromUtf8("Team – €") << unkept.arg(QChar(0x2013));
        QTest::newRow("ampersand") << "Tigers & Lions" << unkept.arg('&');
        QTest::newRow("parentheses") << "Tigers (B)" << unkept.arg('(');
        QTest::newRow("empty") << "" << empty;
        // A name of blanks only gets its own message, not the edge message a single leading blank
        // gets.
        QTest::newRow("one blank") << " " << QString(TeamNameBlankMessage);
        QTest::newRow("blanks") << "   " << QString(TeamNameBlankMessage);
        QTest::newRow("one dot: a hidden file") << "." << QString(TeamNameDotsMessage);
        QTest::newRow("parent folder") << ".." << QString(TeamNameDotsMessage);
        QTest::newRow("leading blank") << " Tigers" << edge;
        QTest::newRow("trailing blank") << "Tigers " << edge;
        QTest::newRow("leading dot") << ".Tigers" << edge;
        QTest::newRow("trailing dot") << "Tigers." << edge;
        // 60 characters is the longest accepted; 61 and more give the length message.
        QTest::newRow("61 characters") << QString(61, 'x') << QString(TeamNameLongMessage);
        QTest::newRow("300 characters") << QString(300, 'x') << QString(TeamNameLongMessage);
        // Taken and reserved names compare without regard to case; the existing teams are the two
        // passed in nameChecks.
        QTest::newRow("another team") << "Lions" << taken;
        QTest::newRow("another team, other case") << "LIONS" << taken;
        QTest::newRow("the list's last entry") << "Add New Team" << reserved;
        QTest::newRow("the list's last entry, other case") << "add new TEAM" << reserved;
        // Path parts, a colon, ? " < > | and control characters give the unusable message, while ,
        // ; = * have their own separator message.
        QTest::newRow("slash") << "A/B" << unusable;
        QTest::newRow("backslash") << "A\\B" << unusable;
        QTest::newRow("parent folder inside") << "a..b" << unusable;
        QTest::newRow("colon") << "C:Team" << unusable;
        for (const char c : {',', ';', '=', '*'})
            QTest::newRow(qPrintable(QString("separator %1").arg(c))) << QString("Team%1A").arg(c) << separator;
        for (const char c : {'?', '"', '<', '>', '|'})
            QTest::newRow(qPrintable(QString("character %1").arg(c))) << QString("Team%1").arg(c) << unusable;
        QTest::newRow("tab") << "Team\tA" << unusable;
        QTest::newRow("line feed") << "Team\nA" << unusable;
        QTest::newRow("delete") << QString("Team") + QChar(0x7F) << unusable;
        QTest::newRow("C1 control") << QString("Team") + QChar(0x81) << unusable;
        QTest::newRow("letters beyond Windows-1252") << QString::fromUtf8("Команда Łódź") << QString();
        QTest::newRow("sign beyond Windows-1252") << QString::fromUtf8("Team ☺") << unkept.arg(QString::fromUtf8("☺"));
    }
    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QCOMPARE(TeamNameProblem(name, {"Lions", "Tigers"}), problem);
    }

    void teamOfFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("team");
        // IsPlayersFileName decides whether a file is listed as a team; TeamNameOfFile gives the
        // name shown for it.
        QTest::newRow("written by the editor") << "TigersPlayers.txt" << true << "Tigers";
        QTest::newRow("other case") << "lionsPLAYERS.TXT" << true << "lions";
        QTest::newRow("no team name") << "Players.txt" << true << "";
        // The name is the file name less its last 11 characters, the length of Players.txt,
        // whatever they are: the 20-character Old players list.txt keeps its first 9, and the
        // 28-character script keeps 17.
        QTest::newRow("PLAYERS anywhere") << "Old players list.txt" << true << "Old playe";
        QTest::newRow("a script") << "Standard Beeptest Script.txt" << false << "Standard Beeptest";
        // A name without the .txt ending is not listed, yet the same 11-character cut still yields
        // a name.
        QTest::newRow("not text") << "TigersPlayers.txt.bak" << false << "TigersPlay";
    }
    void teamOfFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, listed);
        QFETCH(QString, team);
        QCOMPARE(IsPlayersFileName(file), listed);
        QCOMPARE(TeamNameOfFile(file), team);
    }

    void sortedWithoutRegardToCase()
    {
        QStringList names;
        for (const QString& name : QStringList{"Tigers", "lions", "", "Bears", "LIONS", "zebras"})
            names.insert(SortedTeamPosition(names, name), name);
        // Case is ignored and a name equal to one present goes after it, so lions, inserted first,
        // precedes LIONS; the empty name sorts first.
        QCOMPARE(names, QStringList({"", "Bears", "lions", "LIONS", "Tigers", "zebras"}));
    }

    void windows1252RoundTrip()
    {
        std::string all;
        // Byte 0 is left out, so byte b sits at index b - 1 of the decoded text.
        for (int b = 1; b < 256; ++b)
            all.push_back(char(b));
        const QString text = ansi::FromAnsi(all);
        // 0x80 and 0x92 decode to characters outside Latin-1, while 0xE9 keeps its own code point.
        QCOMPARE(text[0x80 - 1], QChar(0x20AC));
        QCOMPARE(text[0x92 - 1], QChar(0x2019));
        QCOMPARE(text[0xE9 - 1], QChar(0xE9));
        // Every byte from 1 to 255 encodes back to itself, including those with no Windows-1252
        // character.
        QCOMPARE(ansi::ToAnsi(text), all);
        // A character with no Windows-1252 byte becomes a question mark.
        QCOMPARE(ansi::ToAnsi(QString::fromUtf8("a\u0416b")), std::string("a?b"));
    }
};

QTEST_GUILESS_MAIN(TestTeamNames)
#include "test_team_names.moc"
