#pragma once
// The spotters' server: the page over HTTP and each phone's WebSocket, on
// one port of the gym's network. It listens only between Start and Stop.
//
// Every HTTP request for the page gets the same page, which holds no names;
// the names and the recording are behind the WebSocket, which a phone opens
// with the join code from its address. A wrong code is answered exactly as
// no code (the socket is closed with the same words), and a peer with too
// many wrong tries is turned away the same way, right code or not. Every
// text a phone sends goes through the message checks before the desk sees
// it; a bad one is dropped with a line in the trace.

#include "spotters/join_code.h"
#include "spotters/spotter_desk.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QWebSocket;
class SpottersPageServer;

class SpottersServer : public QObject {
    Q_OBJECT
public:
    // What the server asks of its owner.
    struct Hooks {
        std::function<std::int64_t()> NowTicks;        // the performance counter now
        std::function<void(const std::string&)> Trace; // one trace line, "Spotters: " and the text
        std::function<QByteArray()> State;             // the state every phone shows, now
    };
    // Phones that may be joined at once; more are turned away.
    static constexpr int MaxPhones = 100;
    // Messages a phone may send per second (a burst twice that).
    static constexpr int MessagesPerSecond = 40;
    // The longest message a socket takes in at all.
    static constexpr quint64 MaxSocketMessageBytes = 16384;
    // Bad messages of one phone given a trace line each.
    static constexpr int MaxBadMessagesTraced = 20;

    SpottersServer(spotters::SpotterDesk& desk, Hooks hooks, QObject* parent = nullptr);
    ~SpottersServer() override;

    // Listens on address and port (0: a free one; a taken port falls back
    // to a free one). False, with the reason, when nothing could listen.
    bool Start(const QHostAddress& address, quint16 port, QString& problem);
    // Drops every phone and stops listening.
    void Stop();
    bool Listening() const;
    quint16 Port() const { return port_; }
    const std::string& Code() const { return code_; }
    // A new join code: every phone is dropped and must join again.
    void NewCode();
    // The phones joined: "Lane 1 (192.168.1.23)".
    QStringList Phones() const;
    // Sends the state to the phones when it changed since the last time.
    void PushState();

    // The page's address at host, with the code.
    QString Address(const QString& host) const;
    // The host the coach shows the phones: the one listened on, or this
    // computer's address on the gym's network when listening on all.
    QString ShownHost() const;
    // The computer's address on the gym's network: the first IPv4 address
    // of a running interface other than loopback (127.0.0.1 when none).
    static QString LanHost();

signals:
    void PhonesChanged();

private:
    struct Phone;
    void TakeNewSockets();
    void Admit(std::unique_ptr<QWebSocket> socket);
    void Received(Phone* phone, const QByteArray& text);
    void Send(Phone* phone, const QByteArray& text);
    void TraceBadMessage(Phone* phone, const std::string& problem);
    void DropPhone(Phone* phone);
    void DropAllPhones(const QString& reason);
    std::int64_t NowMs() const;

    spotters::SpotterDesk& desk_;
    Hooks hooks_;
    std::string code_;
    spotters::TryLimiter tries_;
    std::unique_ptr<SpottersPageServer> http_;
    quint16 port_ = 0;
    QHostAddress address_;
    std::vector<std::unique_ptr<Phone>> phones_;
    QTimer* pushTimer_ = nullptr;
    QByteArray lastState_;
};
