// The spotters' server with the real main window, on 127.0.0.1 only:
// nothing listens until the coach turns it on; the page is the same for
// every address and holds no names; a phone without the right code is
// turned away with the same words as one with a wrong code, and tries are
// limited; a tap records through the click's path into the roster, the
// button and the journal; bad messages are dropped with a trace line and
// the phone stays joined; turning off and the close stop the listening.

#include "../run/run_fixture.h"
#include "platform/text_file.h"
#include "spotters/spotter_desk.h"
#include "spotters/spotters_server.h"
#include "spotters/spotters_window.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

namespace {

// A phone: a WebSocket client that keeps what the computer said.
struct Phone {
    QWebSocket Socket;
    QList<QJsonObject> Heard;
    bool Closed = false;
    QString CloseReason;

    explicit Phone(const QString& url)
    {
        QObject::connect(&Socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { Heard << QJsonDocument::fromJson(text.toUtf8()).object(); });
        QObject::connect(&Socket, &QWebSocket::disconnected, [this] {
            Closed = true;
            CloseReason = Socket.closeReason();
        });
        Socket.open(QUrl(url));
    }
    ~Phone()
    {
        Socket.disconnect();
        Socket.abort();
    }
    bool WaitJoined()
    {
        return QTest::qWaitFor([this] { return Closed || !Heard.isEmpty(); }, 5000) && !Closed;
    }
    bool WaitClosed()
    {
        return QTest::qWaitFor([this] { return Closed; }, 5000);
    }
    // The next message of kind t after the first `after` heard.
    QJsonObject WaitFor(const QString& t, qsizetype after = 0)
    {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                for (qsizetype i = after; i < Heard.size(); ++i) {
                    if (Heard[i]["t"].toString() == t) {
                        found = Heard[i];
                        return true;
                    }
                }
                return false;
            },
            5000);
        return found;
    }
    void Say(const QByteArray& json) { Socket.sendTextMessage(QString::fromUtf8(json)); }
};

QByteArray Get(const QString& url, int* status = nullptr)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

bool Accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

QByteArray TapJson(const QString& id, int slot, std::int64_t atMs, int run)
{
    return QJsonDocument(QJsonObject{{"t", "tap"}, {"id", id}, {"p", slot}, {"at", double(atMs)}, {"run", run}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray Team =
    testsupport::PlayersFile("Squad", {"Ann, 1, 60", "Bob, 2, 70", QString::fromUtf8("Zo\u00eb O'Neil, 3, 80")});

// The main window with a team, its spotters turned on at 127.0.0.1.
struct Spotted {
    runtest::Window W{{{"SquadPlayers.txt", Team}}};
    quint16 Port = 0;
    Spotted()
    {
        W->Spotters1Click();
        QString problem;
        if (!W->Spotters->Start(QHostAddress::LocalHost, 0, problem))
            qWarning("%s", qPrintable(problem));
        W->SpottersWin->ShowServer();
        Port = W->Spotters->Port();
    }
    QString Base() const { return "http://127.0.0.1:" + QString::number(Port); }
    QString Ws(const QString& code) const { return "ws://127.0.0.1:" + QString::number(Port) + "/ws?code=" + code; }
    QString Code() const { return QString::fromStdString(W->Spotters->Code()); }
    QString Trace() const
    {
        W->Log.File->Flush();
        return QString::fromLatin1(W.Folder.Read("test.txt"));
    }
    std::int64_t NowMs() const { return W->SpottersDesk->Clock.Ms(clock_source::Now()); }
};

} // namespace

class TestSpottersServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("QT_LOGGING_RULES", "qt.httpserver*=false"); }

    // Nothing listens until the coach turns the spotters on, and nothing
    // after they are turned off; the trace names the address with its code.
    void onlyWhileOn()
    {
        runtest::Window w{{{"SquadPlayers.txt", Team}}};
        QVERIFY(w->Spotters1 != nullptr);
        QCOMPARE(w->Spotters1->text(), QString("S&potters..."));
        QVERIFY(!w->Spotters);
        w->Spotters1Click();
        QVERIFY(!w->Spotters->Listening());
        QCOMPARE(w->SpottersWin->OnOffButton->text(), QString("Turn on"));
        QString problem;
        QVERIFY(w->Spotters->Start(QHostAddress::LocalHost, 0, problem));
        const quint16 port = w->Spotters->Port();
        QVERIFY(Accepts(port));
        w->SpottersWin->ShowServer();
        const QString address =
            "http://127.0.0.1:" + QString::number(port) + "/" + QString::fromStdString(w->Spotters->Code());
        QCOMPARE(w->SpottersWin->AddressLabel->text(), address);
        QVERIFY(!w->SpottersWin->QrLabel->pixmap().isNull());
        w->SpottersWin->TurnOff();
        QVERIFY(!w->Spotters->Listening());
        QVERIFY(!Accepts(port));
        w->Log.File->Flush();
        const QString trace = QString::fromLatin1(w.Folder.Read("test.txt"));
        QVERIFY2(trace.contains("Spotters: " + address + "\r\n"), qPrintable(trace));
        // The close stops it too.
        QVERIFY(w->Spotters->Start(QHostAddress::LocalHost, 0, problem));
        const quint16 again = w->Spotters->Port();
        QVERIFY(Accepts(again));
        w->FormClose();
        QVERIFY(!Accepts(again));
    }

    // The page is one and the same at every address it answers, holds no
    // name, and without the right code no phone hears a name.
    void noCodeNoNames()
    {
        Spotted s;
        int status = 0;
        const QByteArray page = Get(s.Base() + "/", &status);
        QCOMPARE(status, 200);
        QVERIFY(page.contains("<script>"));
        QCOMPARE(Get(s.Base() + "/" + s.Code()), page);
        QCOMPARE(Get(s.Base() + "/WRONGCODE"), page);
        QVERIFY(!page.contains("Ann") && !page.contains("Bob"));
        Get(s.Base() + "/a/b", &status);
        QCOMPARE(status, 404);

        Phone none(s.Ws(""));
        QVERIFY(none.WaitClosed());
        Phone wrong(s.Ws("ABCDEFGH"));
        QVERIFY(wrong.WaitClosed());
        QVERIFY(none.Heard.isEmpty() && wrong.Heard.isEmpty());
        QCOMPARE(wrong.Socket.closeCode(), none.Socket.closeCode());
        QCOMPARE(wrong.CloseReason, none.CloseReason);
        QCOMPARE(none.CloseReason, QString("Ask the coach for the address with its code"));
        QVERIFY(s.W->Spotters->Phones().isEmpty());

        // Lower case is the same code.
        Phone right(s.Ws(s.Code().toLower()));
        QVERIFY(right.WaitJoined());
        const QJsonObject state = right.Heard.first();
        QCOMPARE(state["t"].toString(), QString("state"));
        QCOMPARE(state["players"].toArray().size(), 3);
        QCOMPARE(state["players"].toArray()[2].toObject()["name"].toString(), QString::fromUtf8("Zo\u00eb O'Neil"));
    }

    // Five wrong tries from an address, and even the right code is turned
    // away from it, with the same words.
    void wrongTriesLimited()
    {
        Spotted s;
        for (int i = 0; i < 5; ++i) {
            Phone wrong(s.Ws("WRONG" + QString::number(i)));
            QVERIFY(wrong.WaitClosed());
        }
        Phone right(s.Ws(s.Code()));
        QVERIFY(right.WaitClosed());
        QCOMPARE(right.CloseReason, QString("Ask the coach for the address with its code"));
        QVERIFY(s.Trace().contains("Spotters: a phone at 127.0.0.1 was turned away after too many wrong codes"));
        // A new code starts afresh? No: the tries age out with time only.
        s.W->SpottersWin->TurnOff();
        QString problem;
        QVERIFY(s.W->Spotters->Start(QHostAddress::LocalHost, 0, problem));
        s.Port = s.W->Spotters->Port();
        Phone later(s.Ws(s.Code()));
        QVERIFY(later.WaitJoined());
    }

    // A tap records through the click's path: the roster, the button's
    // caption, the journal; a resend is answered the same and records
    // nothing more; bad messages are dropped and the phone stays.
    void tapRecords()
    {
        Spotted s;
        s.W.Start();
        s.W.Beeps(3); // 1:3
        Phone phone(s.Ws(s.Code()));
        QVERIFY2(phone.WaitJoined(), qPrintable(s.Trace().right(600) + phone.CloseReason + phone.Socket.errorString()));
        phone.Say(R"({"t":"hello","name":"Lane 1"})");
        QVERIFY(QTest::qWaitFor([&] { return s.W->Spotters->Phones() == QStringList{"Lane 1 (127.0.0.1)"}; }, 5000));
        QCOMPARE(s.W->SpottersWin->PhonesList->count(), 1);
        QCOMPARE(s.W->SpottersWin->PhonesList->item(0)->text(), QString("Lane 1 (127.0.0.1)"));

        const int run = phone.Heard.last()["run"].toInt();
        const qsizetype heard = phone.Heard.size();
        phone.Say(TapJson("t-1", 2, s.NowMs(), run));
        const QJsonObject answer = phone.WaitFor("tap", heard);
        QCOMPARE(answer["ok"].toBool(), true);
        QCOMPARE(answer["text"].toString(), QString("Bob 1:3"));
        QCOMPARE(s.W->Roster.Slots[1].Score, std::string("1:3"));
        QCOMPARE(s.W->PlayerButtons[1]->text(), QString("Bob 1:3"));
        QVERIFY(s.W->Roster.ScoresUnsaved);
        const QByteArray journal = s.W.Folder.Read("Recording journal.log");
        QVERIFY2(journal.contains("Bob"), journal.constData());

        // The new state reaches the phone.
        const QJsonObject state = phone.WaitFor("state", heard);
        QCOMPARE(state["players"].toArray()[1].toObject()["score"].toString(), QString("1:3"));

        // Resent after a lost answer: the first answer, no second record.
        const qsizetype before = phone.Heard.size();
        phone.Say(TapJson("t-1", 2, s.NowMs(), run));
        QCOMPARE(phone.WaitFor("tap", before), answer);
        QCOMPARE(s.W->SpottersDesk->RecordedTaps(), 1);
        QCOMPARE(s.Trace().count("recorded player 2 "), 1);

        // Malformed messages: dropped with a line in the trace, the phone
        // stays joined and is still answered.
        phone.Say("not json");
        phone.Say(R"({"t":"tap","id":"x","p":99,"at":1,"run":1})");
        phone.Say(QByteArray(2000, 'x'));
        phone.Socket.sendBinaryMessage("\x01\x02");
        const qsizetype later = phone.Heard.size();
        phone.Say(R"({"t":"ping","c":5})");
        QCOMPARE(phone.WaitFor("pong", later)["c"].toInt(), 5);
        QVERIFY(!phone.Closed);
        const QString trace = s.Trace();
        QVERIFY(trace.contains("Spotters: dropped a message from 127.0.0.1: not JSON"));
        QVERIFY(trace.contains("Spotters: dropped a message from 127.0.0.1: tap: bad player"));
        QVERIFY(trace.contains("Spotters: dropped a message from 127.0.0.1: binary"));
        // A flood of bad messages is dropped too, with a bounded number of lines.
        for (int i = 0; i < 30; ++i)
            phone.Say("[]");
        const qsizetype flood = phone.Heard.size();
        phone.Say(R"({"t":"ping","c":6})");
        QCOMPARE(phone.WaitFor("pong", flood)["c"].toInt(), 6);
        QCOMPARE(s.Trace().count("Spotters: dropped a message from 127.0.0.1"), SpottersServer::MaxBadMessagesTraced);
        QVERIFY(s.Trace().contains("Spotters: further bad messages from 127.0.0.1 are dropped without a line"));

        // Undo takes the tap back, journalled, and the button shows it.
        const qsizetype beforeUndo = phone.Heard.size();
        phone.Say(R"({"t":"undo","id":"t-1"})");
        QCOMPARE(phone.WaitFor("undo", beforeUndo)["text"].toString(), QString("Undone: Bob"));
        QCOMPARE(s.W->Roster.Slots[1].Score, std::string());
        QCOMPARE(s.W->PlayerButtons[1]->text(), QString("Bob"));
        QVERIFY(!s.W->Roster.ScoresUnsaved);

        // A new code drops every phone.
        s.W->SpottersWin->NewCode();
        QVERIFY(phone.WaitClosed());
        QCOMPARE(phone.CloseReason, QString("Ask the coach for the address with its code"));
    }

    // A tap's moment, not its arrival, sets the result; the saved file
    // holds it once.
    void tapAtItsMoment()
    {
        Spotted s;
        s.W.Start();
        s.W.Beeps(2);
        const std::int64_t tapped = s.NowMs(); // the finger touched at 1:2
        s.W.Beeps(2);                          // the tap arrives at 1:4
        Phone phone(s.Ws(s.Code()));
        QVERIFY(phone.WaitJoined());
        const int run = phone.Heard.last()["run"].toInt();
        phone.Say(TapJson("late-1", 1, tapped, run));
        QCOMPARE(phone.WaitFor("tap")["text"].toString(), QString("Ann 1:2"));
        s.W->StartGymTestClick(); // Stop: the others are not recorded (No by default)
        s.W->SaveClick();
        const QByteArray file = s.W.Folder.Read("SquadPlayers.txt");
        QCOMPARE(file.count("1:2"), 1);
        QVERIFY2(file.contains("Ann, 1, 60"), file.constData());
    }
};

QTEST_MAIN(TestSpottersServer)
#include "test_spotters_server.moc"
