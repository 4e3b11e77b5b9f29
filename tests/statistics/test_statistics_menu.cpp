// File > Team Statistics: the window charts the team selected in the main
// window, traces to its log and knows of unsaved results.

#include "shell/main_window.h"
#include "statistics/statistics_window.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

class TestStatisticsMenu : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each test starts with the platform set up again by
    // QuietPlatform.
    void init() { testsupport::QuietPlatform(); }

    void chartsTheSelectedTeam()
    {
        testsupport::ProgramFolder folder;
        // Lions gets its own results, so the names and dates checked below prove that only the
        // selected team's file is charted.
        folder.Write("LionsPlayers.txt", testsupport::PlayersFile("Lions", {"Leo, 1, 70,  01/03/2026, 6:1 1 1"}));
        // Ann Smith's two results are written newest first, but the matrix is expected to list her
        // dates oldest first.
        folder.Write("TigersPlayers.txt",
                     testsupport::PlayersFile("Tigers", {"Ann Smith, 7, 52,  19/03/2026, 9:4 1520 45.20,  "
                                                         "12/03/2026, 8:5 1340 42.35"}));
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        f->TeamCombo->setCurrentIndex(f->TeamCombo->findText("Tigers"));
        // Marking the roster's scores as unsaved should reach the window as the "not saved"
        // notice.
        f->Roster.ScoresUnsaved = true;

        TVelmoraStatisticsWindow* w = f->StatisticsWindow;
        std::vector<std::string> names, dates;
        QString notice;
        QTimer poll;
        // The timer captures the chart and closes the window from inside Statistics1Click. It
        // waits for a first redraw so that the matrix has been filled before it is copied.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (w->isVisible() && w->RedrawCount > 0) {
                names = w->Chart.Matrix.PlayerNames;
                dates = w->Chart.Matrix.DateTexts;
                notice = w->NoticeLabel->text();
                w->OKButton->click();
            }
        });
        poll.start(20);
        // The captured values below are set only if the timer ran while this call was still open.
        f->Statistics1Click();
        poll.stop();

        QCOMPARE(names, std::vector<std::string>{"Ann Smith"});
        QCOMPARE(dates, (std::vector<std::string>{"12/03/2026", "19/03/2026"}));
        QVERIFY(notice.contains("not saved"));
        QVERIFY(f->RepaintRequested);
        LogClose(f->Log);
        const QByteArray log = folder.Read("test.txt");
        // The separators between trace entries are matched byte for byte, including
        // "\r\n\n\r\n\r".
        QVERIFY(log.contains("INTO FormSequencer\r\n\n\r\n\rReading Results from TigersPlayers.txt\r\n"));
        QVERIFY(log.contains("KORVALINDESSET RESULTS MATRIX"));
    }
};

QTEST_MAIN(TestStatisticsMenu)
#include "test_statistics_menu.moc"
