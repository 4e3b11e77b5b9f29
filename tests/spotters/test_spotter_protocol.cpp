// The spotters' rules without a network or a window: which messages from a
// phone are taken and which are dropped, the join code and the limit on
// wrong tries, what the screen showed at a tap's moment, the phone's clock
// offset, and the desk that records every tap once.

#include "spotters/join_code.h"
#include "spotters/run_timeline.h"
#include "spotters/spotter_desk.h"
#include "spotters/spotter_messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace spotters;

namespace {

// JSON written with single quotes, for readable tables.
QByteArray J(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

QJsonObject Json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// A roster of named players, all taking part.
PlayerRoster Team(std::initializer_list<const char*> names)
{
    PlayerRoster roster;
    roster.FileName = "SquadPlayers.txt";
    roster.TeamName = "Squad";
    int k = 0;
    for (const char* name : names) {
        roster.Slots[std::size_t(k)].Name = name;
        roster.Slots[std::size_t(k)].Caption = name;
        ++k;
    }
    roster.PlayersCount = k;
    return roster;
}

CoursePoint Point(int stage, float lap, float laps)
{
    return {stage, lap, laps, 0.0f};
}

// The desk over a roster, recording as the main window would (the score of
// the point), with a clock of 1000 ticks a second from tick 0.
struct DeskFixture {
    PlayerRoster Roster = Team({"Ann", "Bob", "<b>Cy</b> & \"Di\"", "Eve"});
    std::vector<std::pair<int, std::string>> Recorded; // what reached the recording path
    SpotterDesk Desk{{[this]() -> const PlayerRoster& { return Roster; },
                      [this](int k, const CoursePoint& at) {
                          RosterSlot& slot = Roster.Slots[std::size_t(k - 1)];
                          slot.Score = std::to_string(at.Stage) + ":" + std::to_string(int(at.LapInStage));
                          Recorded.emplace_back(k, slot.Score);
                      },
                      [this](int k) {
                          Roster.Slots[std::size_t(k - 1)].Score.clear();
                          Recorded.emplace_back(k, "cleared");
                      }}};
    DeskFixture()
    {
        Desk.Clock = {0, 1000};
        // Start at 10 s (1:0), beeps at 19 s (1:1) and 28 s (1:2).
        Desk.Timeline.Started(10000, Point(1, 0, 0), Roster.FileName);
        Desk.Timeline.Beeped(19000, Point(1, 1, 1));
        Desk.Timeline.Beeped(28000, Point(1, 2, 2));
    }
    QJsonObject Tap(const char* id, int slot, std::int64_t atMs, std::int64_t nowMs, int run = 1)
    {
        return Json(Desk.Tap({id, slot, atMs, run}, "Lane 1", nowMs).Reply);
    }
    QJsonObject Undo(const char* id, std::int64_t nowMs) { return Json(Desk.Undo({id}, "Lane 1", nowMs).Reply); }
};

} // namespace

class TestSpotterProtocol : public QObject {
    Q_OBJECT
private slots:
    // Every message a phone may send, and what is dropped: the kind of
    // fault is named for the trace.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("kind"); // hello/ping/tap/undo, or the problem
        QTest::newRow("hello") << J("{'t':'hello','name':'Lane 1'}") << "hello";
        QTest::newRow("ping") << J("{'t':'ping','c':1234.5}") << "ping";
        QTest::newRow("tap") << J("{'t':'tap','id':'ab-1','p':40,'at':9000,'run':1}") << "tap";
        QTest::newRow("undo") << J("{'t':'undo','id':'ab_1'}") << "undo";
        QTest::newRow("too long") << (J("{'t':'hello','name':'") + QByteArray(600, 'a') + "\"}")
                                  << "longer than 512 bytes";
        QTest::newRow("not json") << QByteArray("{\"t\":") << "not JSON";
        QTest::newRow("empty") << QByteArray() << "not JSON";
        QTest::newRow("array") << QByteArray("[1,2]") << "not a JSON object";
        QTest::newRow("no kind") << J("{'id':'a'}") << "no kind";
        QTest::newRow("kind a number") << J("{'t':5}") << "no kind";
        QTest::newRow("unknown kind") << J("{'t':'save'}") << "unknown kind";
        QTest::newRow("extra field") << J("{'t':'undo','id':'a','x':1}") << "undo: unknown field";
        QTest::newRow("name empty") << J("{'t':'hello','name':'  '}") << "hello: bad name";
        QTest::newRow("name too long") << J("{'t':'hello','name':'abcdefghijklmnopqrstuvwxy'}") << "hello: bad name";
        QTest::newRow("name control") << J("{'t':'hello','name':'a\u0007b'}") << "hello: bad name";
        QTest::newRow("name a number") << J("{'t':'hello','name':7}") << "hello: bad name";
        QTest::newRow("ping text") << J("{'t':'ping','c':'1'}") << "ping: bad moment";
        QTest::newRow("player 0") << J("{'t':'tap','id':'a','p':0,'at':1,'run':1}") << "tap: bad player";
        QTest::newRow("player 41") << J("{'t':'tap','id':'a','p':41,'at':1,'run':1}") << "tap: bad player";
        QTest::newRow("player 1.5") << J("{'t':'tap','id':'a','p':1.5,'at':1,'run':1}") << "tap: bad player";
        QTest::newRow("player text") << J("{'t':'tap','id':'a','p':'1','at':1,'run':1}") << "tap: bad player";
        QTest::newRow("id with space") << J("{'t':'tap','id':'a b','p':1,'at':1,'run':1}") << "tap: bad id";
        QTest::newRow("id markup") << J("{'t':'tap','id':'<i>','p':1,'at':1,'run':1}") << "tap: bad id";
        QTest::newRow("id too long") << (J("{'t':'tap','id':'") + QByteArray(41, 'a') + J("','p':1,'at':1,'run':1}"))
                                     << "tap: bad id";
        QTest::newRow("moment negative") << J("{'t':'tap','id':'a','p':1,'at':-1,'run':1}") << "tap: bad moment";
        QTest::newRow("moment huge") << J("{'t':'tap','id':'a','p':1,'at':1e300,'run':1}") << "tap: bad moment";
        QTest::newRow("no moment") << J("{'t':'tap','id':'a','p':1,'run':1}") << "tap: bad moment";
        QTest::newRow("run 0") << J("{'t':'tap','id':'a','p':1,'at':1,'run':0}") << "tap: bad run";
        QTest::newRow("undo no id") << J("{'t':'undo'}") << "undo: bad id";
    }
    void messages()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, kind);
        const ParsedMessage parsed = ParsePhoneMessage(text);
        static const char* Kinds[] = {"hello", "ping", "tap", "undo"};
        const QString got = parsed.Message ? Kinds[parsed.Message->index()] : QString::fromStdString(parsed.Problem);
        QCOMPARE(got, kind);
    }

    void messageFields()
    {
        const ParsedMessage tap = ParsePhoneMessage(J("{'t':'tap','id':'ab-1','p':7,'at':123456,'run':3}"));
        const auto& t = std::get<TapMessage>(*tap.Message);
        QCOMPARE(t.Id, QString("ab-1"));
        QCOMPARE(t.Slot, 7);
        QCOMPARE(t.AtMs, std::int64_t(123456));
        QCOMPARE(t.Run, 3);
        const ParsedMessage hello = ParsePhoneMessage(J("{'t':'hello','name':'  Lane 2 '}"));
        QCOMPARE(std::get<HelloMessage>(*hello.Message).PhoneName, QString("Lane 2"));
        QCOMPARE(Json(PongMessage(12.5, 9000)), (QJsonObject{{"t", "pong"}, {"c", 12.5}, {"s", 9000}}));
    }

    void joinCode()
    {
        QSet<QString> codes;
        for (int i = 0; i < 50; ++i) {
            const std::string code = NewJoinCode();
            QCOMPARE(code.size(), JoinCodeLength);
            for (char c : code)
                QVERIFY(JoinCodeAlphabet.find(c) != std::string_view::npos);
            codes.insert(QString::fromStdString(code));
        }
        QCOMPARE(codes.size(), 50);
        QVERIFY(CodeMatches("ABCD2345", "ABCD2345"));
        QVERIFY(CodeMatches("abcd2345", "ABCD2345"));
        QVERIFY(!CodeMatches("ABCD2346", "ABCD2345"));
        QVERIFY(!CodeMatches("ABCD234", "ABCD2345"));
        QVERIFY(!CodeMatches("", "ABCD2345"));
        QVERIFY(!CodeMatches("", ""));
    }

    // Five wrong tries a minute from one address, forty from all of them.
    void wrongTries()
    {
        TryLimiter tries({5, 8, 60000, 1000});
        for (int i = 0; i < 5; ++i) {
            QVERIFY(tries.Allowed("10.0.0.5", 1000 + i));
            tries.Failed("10.0.0.5", 1000 + i);
        }
        QVERIFY(!tries.Allowed("10.0.0.5", 2000));
        QVERIFY(tries.Allowed("10.0.0.6", 2000));
        // The tries age out after the minute.
        QVERIFY(!tries.Allowed("10.0.0.5", 60999));
        QVERIFY(tries.Allowed("10.0.0.5", 61001));
        // Many addresses together hit the overall limit.
        TryLimiter all({5, 8, 60000, 1000});
        for (int i = 0; i < 8; ++i)
            all.Failed("10.0.1." + std::to_string(i), 100);
        QVERIFY(!all.Allowed("10.0.2.1", 200));
        QVERIFY(all.Allowed("10.0.2.1", 60101));
    }

    // What the screen showed at each moment of a run.
    void timeline()
    {
        RunTimeline t;
        QCOMPARE(int(t.At(5).At), int(RunTimeline::Where::NoRun));
        t.Started(1000, Point(4, 0, 0), "A.txt");
        t.Beeped(2000, Point(4, 1, 1));
        t.Beeped(3000, Point(4, 2, 2));
        QCOMPARE(t.RunNumber(), 1);
        QCOMPARE(int(t.At(999).At), int(RunTimeline::Where::BeforeRun));
        QCOMPARE(t.At(1000).Point.LapInStage, 0.0f);
        QCOMPARE(t.At(1999).Point.LapInStage, 0.0f);
        QCOMPARE(t.At(2000).Point.LapInStage, 1.0f);  // the beep's own moment shows its lap
        QCOMPARE(t.At(99999).Point.LapInStage, 2.0f); // still running: the last beep
        t.Ended(3500);
        QVERIFY(!t.Running());
        t.Beeped(4000, Point(4, 3, 3)); // no beep after the end
        QCOMPARE(t.At(3500).Point.LapInStage, 2.0f);
        QCOMPARE(int(t.At(3501).At), int(RunTimeline::Where::AfterEnd));
        t.TeamChanged();
        QCOMPARE(int(t.At(2500).At), int(RunTimeline::Where::NoRun));
        t.Started(5000, Point(1, 0, 0), "A.txt");
        QCOMPARE(t.RunNumber(), 2);
        QCOMPARE(int(t.At(2500).At), int(RunTimeline::Where::BeforeRun));
    }

    void computerClock()
    {
        const ComputerClock clock{1000000, 3579545};
        QCOMPARE(clock.Ms(1000000), std::int64_t(0));
        QCOMPARE(clock.Ms(1000000 + 3579545 * 2), std::int64_t(2000));
        QCOMPARE(clock.Ms(clock.Ticks(123456)), std::int64_t(123456));
    }

    // The ping with the shortest round trip sets the offset.
    void clockOffset()
    {
        ClockOffset offset;
        QVERIFY(!offset.Known());
        offset.Pinged(100, 5060, 140); // round trip 40: offset 5060 - 120
        QCOMPARE(offset.OffsetMs(), 4940.0);
        offset.Pinged(200, 5200, 300); // slower: ignored
        QCOMPARE(offset.OffsetMs(), 4940.0);
        offset.Pinged(400, 5345, 410); // faster: taken
        QCOMPARE(offset.OffsetMs(), 4940.0);
        QCOMPARE(offset.RoundTripMs(), 10.0);
        offset.Pinged(500, 5000, 490); // a reply before its ping: nonsense
        QCOMPARE(offset.RoundTripMs(), 10.0);
    }

    // A tap records its moment's stage:lap through the recording path; a
    // resend gets the first answer and records nothing more.
    void tapsCountOnce()
    {
        DeskFixture f;
        QCOMPARE(f.Tap("a1", 1, 18500, 30000),
                 (QJsonObject{{"t", "tap"}, {"id", "a1"}, {"ok", true}, {"text", "Ann 1:0"}}));
        QCOMPARE(f.Tap("a2", 2, 19000, 30000)["text"].toString(), QString("Bob 1:1"));
        QCOMPARE(f.Tap("a3", 4, 29000, 29500)["text"].toString(), QString("Eve 1:2"));
        // A resend, however late: the same answer, no second recording.
        QCOMPARE(f.Tap("a1", 1, 18500, 60000)["text"].toString(), QString("Ann 1:0"));
        QCOMPARE(f.Recorded.size(), std::size_t(3));
        QCOMPARE(f.Desk.RecordedTaps(), 3);
        // Another phone's tap on a recorded player is refused.
        const QJsonObject again = f.Tap("b1", 1, 29000, 30000);
        QCOMPARE(again["ok"].toBool(), false);
        QCOMPARE(again["text"].toString(), QString("Ann is recorded already: 1:0"));
        QCOMPARE(f.Recorded.size(), std::size_t(3));
    }

    void tapsRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<qint64>("nowMs");
        QTest::addColumn<int>("run");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("text");
        QTest::newRow("before the run") << 1 << 9999LL << 20000LL << 1 << false
                                        << "That tap was before this run started";
        QTest::newRow("an older run") << 1 << 20000LL << 20000LL << 0 << false
                                      << "That tap was before this run started";
        QTest::newRow("a run to come") << 1 << 20000LL << 20000LL << 2 << false << "No such run";
        QTest::newRow("after Stop") << 1 << 31000LL << 40000LL << 1 << true
                                    << "That tap came after the run had stopped";
        QTest::newRow("clock ahead") << 1 << 23000LL << 20000LL << 1 << false
                                     << "Your phone's clock is out of step: tap again";
        QTest::newRow("no such player") << 5 << 20000LL << 20000LL << 1 << false << "No such player";
        QTest::newRow("not taking part") << 2 << 20000LL << 20000LL << 1 << false << "Bob is not taking part";
    }
    void tapsRefused()
    {
        QFETCH(int, slot);
        QFETCH(qint64, atMs);
        QFETCH(qint64, nowMs);
        QFETCH(int, run);
        QFETCH(bool, ended);
        QFETCH(QString, text);
        DeskFixture f;
        f.Roster.Slots[1].TakingPart = false;
        if (ended)
            f.Desk.Timeline.Ended(30000);
        const QJsonObject answer = f.Tap("x", slot, atMs, nowMs, run == 0 ? 1 : run);
        if (run == 0) { // a second run started since the tap
            DeskFixture g;
            g.Desk.Timeline.Started(40000, Point(1, 0, 0), g.Roster.FileName);
            const QJsonObject older = g.Tap("x", slot, atMs, 45000, 1);
            QCOMPARE(older["text"].toString(), text);
            return;
        }
        QCOMPARE(answer["ok"].toBool(), false);
        QCOMPARE(answer["text"].toString(), text);
        QVERIFY(f.Recorded.empty());
    }

    // A tap a little ahead of the computer's clock counts as now; a tap
    // made during the run but arriving after Stop still records.
    void lateAndEarly()
    {
        DeskFixture f;
        QCOMPARE(f.Tap("e", 1, 29900, 28500)["text"].toString(), QString("Ann 1:2"));
        f.Desk.Timeline.Ended(30000);
        QCOMPARE(f.Tap("l", 2, 20000, 45000)["text"].toString(), QString("Bob 1:1"));
    }

    void teamChanged()
    {
        DeskFixture f;
        f.Roster.FileName = "OtherPlayers.txt";
        QCOMPARE(f.Tap("t", 1, 20000, 20000)["text"].toString(), QString("The team has changed since that run"));
        DeskFixture g;
        g.Desk.Timeline.TeamChanged();
        QCOMPARE(g.Tap("t", 1, 20000, 20000)["text"].toString(), QString("The team has changed since that run"));
    }

    // An undo takes back its own tap once; not another's, not a changed
    // result, not after its time.
    void undo()
    {
        DeskFixture f;
        f.Tap("a", 1, 20000, 20000);
        QCOMPARE(f.Undo("a", 21000), (QJsonObject{{"t", "undo"}, {"id", "a"}, {"ok", true}, {"text", "Undone: Ann"}}));
        QCOMPARE(f.Roster.Slots[0].Score, std::string());
        QCOMPARE(f.Desk.RecordedTaps(), 0);
        // A resent undo: the same answer, nothing cleared again.
        QCOMPARE(f.Undo("a", 21500)["ok"].toBool(), true);
        QCOMPARE(f.Recorded.size(), std::size_t(2));
        // The player can be tapped again.
        QCOMPARE(f.Tap("a2", 1, 29000, 29000)["text"].toString(), QString("Ann 1:2"));

        QCOMPARE(f.Undo("nope", 30000)["text"].toString(), QString("Nothing to undo"));
        f.Tap("b", 2, 20000, 20000);
        f.Roster.Slots[1].Score = "3:3"; // the coach corrected it
        QCOMPARE(f.Undo("b", 21000)["text"].toString(), QString("Changed on the computer since"));
        f.Tap("c", 4, 20000, 20000);
        QCOMPARE(f.Undo("c", 20000 + SpotterDesk::UndoWindowMs + 1)["text"].toString(), QString("Too late to undo"));
        QCOMPARE(f.Roster.Slots[3].Score, std::string("1:1"));
        // A refused tap has nothing to undo.
        f.Tap("r", 9, 20000, 20000);
        QCOMPARE(f.Undo("r", 20000)["text"].toString(), QString("Nothing to undo"));
    }

    // The state every phone shows: names as text, results, exclusions.
    void state()
    {
        PlayerRoster roster = Team({"Ann", "<b>Cy</b> & \"Di\"", "Eve", "Łukasz Dvořák"});
        roster.TeamName = "Drużyna Łódź"; // the program's texts are UTF-8
        roster.Slots[0].Score = "5:3";
        roster.Slots[2].TakingPart = false;
        RunView run;
        run.Running = true;
        run.Stage = 5;
        run.LapInStage = 4.0f;
        run.NextBeepTicks = 12000;
        run.LapTicks = 6000;
        const QJsonObject state = Json(StateMessage(roster, run, 3, {2000, 1000}));
        QCOMPARE(state["run"].toInt(), 3);
        QCOMPARE(state["at"].toString(), QString("5:4"));
        QCOMPARE(state["next"].toInt(), 10000);
        QCOMPARE(state["lap"].toInt(), 6000);
        QCOMPARE(state["team"].toString(), QString::fromUtf8("Drużyna Łódź"));
        const QJsonArray players = state["players"].toArray();
        QCOMPARE(players.size(), 4);
        QCOMPARE(players[0].toObject(), (QJsonObject{{"p", 1}, {"name", "Ann"}, {"in", true}, {"score", "5:3"}}));
        QCOMPARE(players[1].toObject()["name"].toString(), QString("<b>Cy</b> & \"Di\""));
        QCOMPARE(players[2].toObject()["in"].toBool(), false);
        QCOMPARE(players[3].toObject()["name"].toString(), QString::fromUtf8("Łukasz Dvořák"));
        run.Running = false;
        run.NextBeepTicks.reset();
        QVERIFY(!Json(StateMessage(roster, run, 3, {2000, 1000})).contains("next"));
    }
};

QTEST_GUILESS_MAIN(TestSpotterProtocol)
#include "test_spotter_protocol.moc"
