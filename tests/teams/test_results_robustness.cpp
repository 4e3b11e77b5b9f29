// The smaller ways results and names could go wrong: players files saved as
// UTF-8 by a text editor, a player renamed while marked as not taking part,
// a player clicked again after a save in the middle of a run, and a journal
// that fails during a run.

#include "teams_fixture.h"

#include "platform/durable_file.h"
#include "teams/players_file_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace teamstest;

class TestResultsRobustness : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testsupport::QuietPlatform();
        msgbox::ClearHistory();
    }

    // How the lines of a players file are taken: Windows-1252 turned into
    // UTF-8, UTF-8 (marked or not) as it is, letters Windows-1252 lacks too.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("ascii") << QByteArray("Ann Smith, 7, 52") << QByteArray("Ann Smith, 7, 52");
        QTest::newRow("windows-1252") << QByteArray("Jos\xE9 Ruiz, 7, 52") << QByteArray("Jos\xC3\xA9 Ruiz, 7, 52");
        QTest::newRow("windows-1252 that is not utf-8")
            << QByteArray("M\xFCller \xC3X, 7, 52") << QByteArray("M\xC3\xBCller \xC3\x83X, 7, 52");
        QTest::newRow("windows-1252 euro and oe")
            << QByteArray("\x9C\x80, 7, 52") << QByteArray("\xC5\x93\xE2\x82\xAC, 7, 52");
        QTest::newRow("utf-8") << QByteArray("Jos\xC3\xA9 Ruiz, 7, 52") << QByteArray("Jos\xC3\xA9 Ruiz, 7, 52");
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF"
                                           "Ann Smith, 7, 52")
                             << QByteArray("Ann Smith, 7, 52");
        QTest::newRow("utf-8 beyond windows-1252")
            << QByteArray("\xC5\x81ukasz, 7, 52") << QByteArray("\xC5\x81ukasz, 7, 52");
        // An older program added the line to a marked file in Windows-1252.
        QTest::newRow("windows-1252 line in a marked file") << QByteArray("\xEF\xBB\xBF"
                                                                          "Jos\xE9, 7, 52")
                                                            << QByteArray("Jos\xC3\xA9, 7, 52");
    }
    void encodings()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, read);
        const std::vector<std::string> lines{line.toStdString(), "Bob, 8, 60"};
        QCOMPARE(PlayersLinesInUtf8(lines), (std::vector<std::string>{read.toStdString(), "Bob, 8, 60"}));
    }

    // A UTF-8 file with a byte-order mark before its team line: the button
    // shows the name as written, and the editor's OK writes one team line
    // and, as every name fits it, the file in Windows-1252.
    void utf8FileThroughTheEditor()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", "\xEF\xBB\xBFTEAM = Tigers       ;TEAM NAME\r\n\r\n\r\n"
                                          "Jos\xC3\xA9 Ruiz, 7, 52,  12/03/2026, 9:4 1520 45.20\r\n\r\n\r\n");
        auto f = Start();
        QCOMPARE(ShownPlayers(*f).first(), QString::fromUtf8("José Ruiz"));
        WhenModalOpens([&] { f->PlayersForm->OKBtn->click(); });
        f->EditStaffFile1Click();
        QCOMPARE(folder.Read("TigersPlayers.txt"),
                 QByteArray("TEAM = Tigers       ;TEAM NAME\r\n\r\n\r\n"
                            "Jos\xE9 Ruiz                , 7 , 52  ,  12/03/2026, 9:4 1520 45.20\r\n\r\n\r\n"));
        QCOMPARE(ShownPlayers(*f).first(), QString::fromUtf8("José Ruiz"));
    }

    // A player marked as not taking part keeps the mark under his new name.
    void renamedPlayerStaysExcluded()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", PlayersFile("Tigers", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        f->DutyMouseDown(f->PlayerButtons[1]);
        WhenModalOpens([&] {
            f->PlayersForm->PlayersEdit[1]->setText("Bobby");
            f->PlayersForm->OKBtn->click();
        });
        f->EditStaffFile1Click();
        QCOMPARE(ShownPlayers(*f), QStringList({"Ann", "Bobby"}));
        QVERIFY(!f->Roster.Slots[1].TakingPart);
        QVERIFY(f->Roster.Slots[0].TakingPart);
    }

    // Saved in the middle of a run, then clicked again: the later result
    // takes the place of the earlier one on the player's line.
    void clickedAgainAfterASave()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52,  01/01/2026, 2:2 60 18.00", "Bob, 8, 60"}));
        auto f = Start();
        f->StartGymTestClick();
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        f->SaveClick();
        RecordOn(*f, 1, 6, 1, 33, 31.0f);
        f->SaveClick();
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Ann, 7, 52,  01/01/2026, 2:2 60 18.00,  " + Today() +
                                           ", 6:1 660 31.00 Standard_Beeptest_Script",
                                       "Bob, 8, 60"}));
    }

    // A journal that fails during a run is reported in a box that does not
    // stop the next click.
    void journalErrorDuringARun()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        f->StartGymTestClick();
        durable::DiskFake disk;
        disk.AppendFault = 0;
        RecordOn(*f, 1, 5, 2, 30, 30.5f);
        disk.AppendFault = -1;
        QCoreApplication::processEvents();
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QVERIFY(msgbox::History()[0].Text.startsWith("The results could not be written to the recording journal"));
        bool nonModalShown = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                nonModalShown = box->windowModality() == Qt::NonModal;
        }
        QVERIFY(nonModalShown);
        RecordOn(*f, 2, 5, 3, 31, 30.5f); // the next click is taken
        QCOMPARE(f->PlayerButtons[1]->text(), QString("Bob 5:3"));
    }
};

QTEST_MAIN(TestResultsRobustness)
#include "test_results_robustness.moc"
