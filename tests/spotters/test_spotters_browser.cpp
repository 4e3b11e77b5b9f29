// The spotters' page in a real browser: headless Chromium, driven by
// spotter_phone.py, against the real main window on 127.0.0.1. A tap
// records the right player into the team file, undo takes it back, a tap
// resent after the connection dropped is not doubled, a tap made without
// the network is recorded at its moment once the network is back, a tap
// not yet sent survives a reload of the page, and the page without
// the code (or with a wrong one) shows no name. Skipped where Chromium, its
// driver or Selenium are missing (./test installs them).

#include "../run/run_fixture.h"
#include "platform/text_file.h"
#include "spotters/spotter_desk.h"
#include "spotters/spotters_server.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QStringList Names = {"Ann Baker", "Bob Carter",  QString::fromUtf8("Zo\u00eb O'Neil"),
                           "Dan Evans", "Eva Fischer", "Finn Gray",
                           "Gus Hall",  "Ida Jones"};

QString Python()
{
    // Debian's own interpreter, which has Debian's Selenium.
    return QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3")
                                                 : QStandardPaths::findExecutable("python3");
}

bool BrowserAvailable()
{
    if (!QFileInfo::exists("/usr/bin/chromium") || !QFileInfo::exists("/usr/bin/chromedriver") || Python().isEmpty())
        return false;
    QProcess probe;
    probe.start(Python(), {"-c", "import selenium"});
    return probe.waitForFinished(30000) && probe.exitCode() == 0;
}

} // namespace

class TestSpottersBrowser : public QObject {
    Q_OBJECT
private slots:
    void phoneInBrowser()
    {
        if (!BrowserAvailable())
            QSKIP("headless Chromium, chromedriver or python3-selenium is missing");
        QStringList players;
        for (int k = 0; k < Names.size(); ++k)
            players << Names[k] + ", " + QString::number(k + 1) + ", 70";
        // The real clock: the phone keeps its offset to it.
        runtest::Window w({{"SquadPlayers.txt", testsupport::PlayersFile("Squad", players)}}, true);
        w.Start();
        // The laps move when the test says so, not by the timer.
        w->BeepTimer->stop();
        w->Spotters1Click();
        QString problem;
        QVERIFY2(w->Spotters->Start(QHostAddress::LocalHost, 0, problem), qPrintable(problem));
        const quint16 port = w->Spotters->Port();
        const QString base = "http://127.0.0.1:" + QString::number(port);
        const QString screenshot = QDir(QDir::tempPath()).filePath("spotters_phone.png");

        QProcess phone;
        phone.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments{QString(KV_SPOTTER_PHONE), base, QString::fromStdString(w->Spotters->Code()), screenshot};
        arguments << Names;
        QByteArray said;
        connect(&phone, &QProcess::readyReadStandardOutput, this, [&] {
            while (phone.canReadLine()) {
                const QByteArray line = phone.readLine().trimmed();
                said += line + "\n";
                if (line == "BEEP") {
                    w->BeepTimerTimer();
                    w->BeepTimer->stop();
                } else if (line == "OFF") {
                    w->Spotters->Stop();
                } else if (line == "ON") {
                    QString again;
                    if (!w->Spotters->Start(QHostAddress::LocalHost, port, again) || w->Spotters->Port() != port)
                        qWarning("the spotters came back on another port: %s", qPrintable(again));
                }
                phone.write("OK\n");
            }
        });
        phone.start(Python(), arguments);
        QVERIFY(phone.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return phone.state() == QProcess::NotRunning; }, 180000));
        const QByteArray errors = phone.readAllStandardError();
        QVERIFY2(phone.exitCode() == 0 && said.endsWith("DONE\n"), (said + errors).constData());

        // Each tap reached the recording path once: Ann's, Bob's (undone),
        // and Zoë's, whose answer was lost and which was sent twice.
        w->Log.File->Flush();
        const QString trace = QString::fromLatin1(w.Folder.Read("test.txt"));
        QCOMPARE(trace.count("recorded player 1 1:0"), 1);
        QCOMPARE(trace.count("recorded player 2 1:1"), 1);
        QCOMPARE(trace.count("undid player 2 1:1"), 1);
        QCOMPARE(trace.count("recorded player 3 1:1"), 1);
        // Dan's, made offline at 1:1 and sent at 1:2; Eva's, sent after a reload.
        QCOMPARE(trace.count("recorded player 4 1:1"), 1);
        QCOMPARE(trace.count("recorded player 5 1:2"), 1);
        QCOMPARE(w->SpottersDesk->RecordedTaps(), 4);

        // Into the team file, on the right players, once.
        w->StartGymTestClick(); // Stop; the others, still running, are not recorded
        w->SaveClick();
        const QList<QByteArray> lines = w.Folder.Read("SquadPlayers.txt").split('\n');
        auto line = [&](const QByteArray& start) {
            for (const QByteArray& l : lines) {
                if (l.startsWith(start))
                    return l.trimmed();
            }
            return QByteArray();
        };
        QVERIFY2(line("Ann Baker,").contains(", 1:0"), line("Ann Baker,").constData());
        QCOMPARE(line("Ann Baker,").count("1:0"), 1);
        QCOMPARE(line("Bob Carter,"), QByteArray("Bob Carter, 2, 70"));
        QCOMPARE(line("Zo\xeb O'Neil,").count("1:1"), 1);
        QCOMPARE(line("Dan Evans,").count("1:1"), 1);
        QCOMPARE(line("Eva Fischer,").count("1:2"), 1);
        QCOMPARE(line("Finn Gray,"), QByteArray("Finn Gray, 6, 70"));
        // The phone named itself.
        QVERIFY(trace.contains("Spotters: the phone at 127.0.0.1 is \"Lane 1\""));
    }
};

QTEST_MAIN(TestSpottersBrowser)
#include "test_spotters_browser.moc"
