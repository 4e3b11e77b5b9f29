// Forty spotters' phones tapping within the same second: how long from a
// tap's sending to its answer (the journal's record is synced to the disk
// before the answer goes out, so this bounds the tap-to-journal time), and
// whether every tap counts exactly once.
//
// Runs the real main window offscreen with a team of 40 in a program folder
// on the disk the benchmark is started from, turns the spotters on at
// 127.0.0.1 only, and starts a run. The phones are WebSocket clients in a
// thread of their own, each with its own clock shifted from the computer's;
// each learns its offset from five pings, as the page does. In each round
// every phone taps one player at a random moment of the same second, then
// sends the same tap again (a resend after a lost answer), then taps a
// player another phone recorded. Bounded: a round that is not answered
// within 30 s ends the benchmark with a failure.
//
//   spotters_load [--rounds N] [--folder DIR]   (default 5 rounds, the current folder)

#include "bench_stats.h"
#include "bench_team.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/screen_size.h"
#include "shell/main_window.h"
#include "spotters/run_timeline.h"
#include "spotters/spotter_desk.h"
#include "spotters/spotters_server.h"
#include "support/sound_recorder.h"
#include "widgets/message_box.h"
#include "widgets/shell_opener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr int PhoneCount = 40;

double SteadyMs()
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
}

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One simulated phone; lives in the phones' thread.
struct SimPhone {
    QWebSocket* Socket = nullptr;
    double Shift = 0.0; // this phone's clock = steady clock + Shift
    spotters::ClockOffset Offset;
    int Run = 0;
    bool Joined = false;
    std::map<QString, double> Sent;        // tap id -> phone moment of its first sending
    std::map<QString, QByteArray> Answers; // tap id -> first answer
    double Now() const { return SteadyMs() + Shift; }
};

// What the phones found, read by the main thread.
struct Findings {
    std::mutex Lock;
    std::vector<double> AnswerMs; // first sending to answer
    int Answers = 0;
    int Recorded = 0;
    int Refused = 0;
    int ResendsSame = 0;
    int ResendsDifferent = 0;
    int Joined = 0;
    int Synced = 0;
};

class Fleet : public QObject {
public:
    Fleet(QString url, Findings& findings) : url_(std::move(url)), findings_(findings) {}

    void Connect()
    {
        for (int i = 0; i < PhoneCount; ++i) {
            auto* phone = new SimPhone;
            phones_.emplace_back(phone);
            phone->Shift = QRandomGenerator::global()->bounded(100000.0) - 50000.0;
            phone->Socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            connect(phone->Socket, &QWebSocket::textMessageReceived, this,
                    [this, phone](const QString& text) { Heard(phone, text.toUtf8()); });
            connect(phone->Socket, &QWebSocket::connected, this, [this, phone, i] {
                phone->Socket->sendTextMessage(Json({{"t", "hello"}, {"name", "Phone " + QString::number(i + 1)}}));
                for (int k = 0; k < 5; ++k)
                    QTimer::singleShot(k * 50, this, [phone] {
                        phone->Socket->sendTextMessage(Json({{"t", "ping"}, {"c", phone->Now()}}));
                    });
            });
            phone->Socket->open(QUrl(url_));
        }
    }

    // Round r: phone i taps player i + 1 within the same second; then the
    // same tap again; then the player of the next phone.
    void TapRound(int round)
    {
        for (int i = 0; i < PhoneCount; ++i) {
            SimPhone* phone = phones_[std::size_t(i)].get();
            const int delay = int(QRandomGenerator::global()->bounded(1000));
            QTimer::singleShot(delay, this,
                               [this, phone, i, round] { Tap(phone, QString("r%1-p%2-a").arg(round).arg(i), i + 1); });
            QTimer::singleShot(1500 + delay, this, [this, phone, i, round] {
                Resend(phone, QString("r%1-p%2-a").arg(round).arg(i), i + 1);
                Tap(phone, QString("r%1-p%2-b").arg(round).arg(i), (i + 1) % PhoneCount + 1);
            });
        }
    }

    void Close()
    {
        for (auto& phone : phones_)
            phone->Socket->close();
        phones_.clear();
    }

private:
    void Tap(SimPhone* phone, const QString& id, int slot)
    {
        const double now = phone->Now();
        phone->Sent[id] = now;
        phone->Socket->sendTextMessage(Json({{"t", "tap"},
                                             {"id", id},
                                             {"p", slot},
                                             {"at", double(std::llround(now + phone->Offset.OffsetMs()))},
                                             {"run", phone->Run}}));
    }
    void Resend(SimPhone* phone, const QString& id, int slot)
    {
        phone->Socket->sendTextMessage(Json({{"t", "tap"},
                                             {"id", id},
                                             {"p", slot},
                                             {"at", double(std::llround(phone->Sent[id] + phone->Offset.OffsetMs()))},
                                             {"run", phone->Run}}));
    }

    void Heard(SimPhone* phone, const QByteArray& text)
    {
        const double now = phone->Now();
        const QJsonObject m = QJsonDocument::fromJson(text).object();
        const QString t = m["t"].toString();
        std::lock_guard<std::mutex> lock(findings_.Lock);
        if (t == "state") {
            phone->Run = m["run"].toInt();
            if (!phone->Joined) {
                phone->Joined = true;
                ++findings_.Joined;
            }
        } else if (t == "pong") {
            const bool known = phone->Offset.Known();
            phone->Offset.Pinged(m["c"].toDouble(), m["s"].toDouble(), now);
            if (!known)
                ++findings_.Synced;
        } else if (t == "tap") {
            const QString id = m["id"].toString();
            const auto first = phone->Answers.find(id);
            if (first != phone->Answers.end()) {
                ++(first->second == text ? findings_.ResendsSame : findings_.ResendsDifferent);
                return;
            }
            phone->Answers[id] = text;
            ++findings_.Answers;
            findings_.AnswerMs.push_back(now - phone->Sent[id]);
            ++(m["ok"].toBool() ? findings_.Recorded : findings_.Refused);
        }
    }

    QString url_;
    Findings& findings_;
    std::vector<std::unique_ptr<SimPhone>> phones_;
};

bool WaitFor(const std::function<bool()>& done, int ms)
{
    const double until = SteadyMs() + ms;
    while (!done()) {
        if (SteadyMs() > until)
            return false;
        benchstats::WaitMs(5);
    }
    return true;
}

int JournalResults(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        count += line.startsWith("RESULT") ? 1 : 0;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 5;
    QString base = QDir::currentPath();
    if (const int at = int(args.indexOf("--rounds")); at > 0 && at + 1 < args.size())
        rounds = std::clamp(args[at + 1].toInt(), 1, 100);
    if (const int at = int(args.indexOf("--folder")); at > 0 && at + 1 < args.size())
        base = args[at + 1];

    QTemporaryDir dir(base + "/spotters-load-XXXXXX");
    const QString folder = benchteam::MakeTeamFolder(dir);
    if (folder.isEmpty())
        return 1;
    benchteam::WindowOnFolder window(folder);
    std::unique_ptr<TForm1>& form = window.Form;
    form->Spotters1Click();
    QString problem;
    if (!form->Spotters->Start(QHostAddress::LocalHost, 0, problem)) {
        std::printf("spotters could not start: %s\n", qPrintable(problem));
        return 1;
    }
    std::printf("program folder on %s; %d phones, %d rounds\n", qPrintable(QDir::toNativeSeparators(folder)),
                PhoneCount, rounds);
    const QString url = "ws://127.0.0.1:" + QString::number(form->Spotters->Port()) +
                        "/ws?code=" + QString::fromStdString(form->Spotters->Code());

    Findings findings;
    QThread phonesThread;
    auto* fleet = new Fleet(url, findings);
    fleet->moveToThread(&phonesThread);
    phonesThread.start();
    auto inFleet = [fleet](std::function<void()> work) {
        QMetaObject::invokeMethod(fleet, std::move(work), Qt::QueuedConnection);
    };
    auto read = [&findings](auto get) {
        std::lock_guard<std::mutex> lock(findings.Lock);
        return get(findings);
    };

    int status = 0;
    form->StartGymTestClick();
    inFleet([fleet] { fleet->Connect(); });
    if (!WaitFor([&] { return read([](Findings& f) { return f.Joined == PhoneCount && f.Synced == PhoneCount; }); },
                 30000)) {
        std::printf("FAILED: the phones did not all join within 30 s\n");
        status = 1;
    }
    int taps = 0;
    int recordedInRuns = 0;
    for (int round = 0; round < rounds && status == 0; ++round) {
        if (round > 0) {
            form->StartGymTestClick(); // Stop: everybody is recorded, no question
            form->Roster.ScoresUnsaved = false;
            form->StartGymTestClick(); // a new run
            // The phones learn the new run from the state.
            benchstats::WaitMs(300);
        }
        inFleet([fleet, round] { fleet->TapRound(round); });
        taps += 2 * PhoneCount;
        if (!WaitFor(
                [&] {
                    return read([&](Findings& f) {
                        return f.Answers == taps && f.ResendsSame + f.ResendsDifferent == (round + 1) * PhoneCount;
                    });
                },
                30000)) {
            std::printf("FAILED: round %d not answered within 30 s\n", round + 1);
            status = 1;
        }
        for (const RosterSlot& slot : form->Roster.Slots)
            recordedInRuns += slot.Score.empty() ? 0 : 1;
    }
    inFleet([fleet] { fleet->Close(); });
    benchstats::WaitMs(200);
    QMetaObject::invokeMethod(fleet, &QObject::deleteLater, Qt::QueuedConnection);
    phonesThread.quit();
    phonesThread.wait();

    std::vector<double> ms = findings.AnswerMs;
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    if (n > 0)
        std::printf("tap to answer (journal synced before it)  n %zu   median %.3f ms   p99 %.3f ms   max %.3f ms\n", n,
                    ms[n / 2], benchstats::SortedPercentile99(ms), ms.back());
    const int firstTaps = rounds * PhoneCount;
    const int journalled = JournalResults(folder + "Recording journal.log");
    std::printf("first taps %d: recorded %d (on the buttons %d, in the desk %d), journal RESULT records %d\n",
                firstTaps, findings.Recorded, recordedInRuns, form->SpottersDesk->RecordedTaps(), journalled);
    std::printf("taps on a player another phone recorded: %d, refused %d\n", firstTaps, findings.Refused);
    std::printf("resends: %d answered as the first time, %d differently (doubled)\n", findings.ResendsSame,
                findings.ResendsDifferent);
    const bool exact = findings.Recorded == firstTaps && recordedInRuns == firstTaps &&
                       form->SpottersDesk->RecordedTaps() == firstTaps && findings.Refused == firstTaps &&
                       findings.ResendsDifferent == 0 && findings.ResendsSame == firstTaps;
    std::printf("%s\n", exact ? "every tap counted once" : "FAILED: some tap did not count exactly once");
    form->FormClose();
    form.reset();
    return exact ? status : 1;
}
