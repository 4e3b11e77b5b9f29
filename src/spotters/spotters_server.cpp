/*
 * Runs the spotters' web server. One HTTP server gives the page to any GET of "/" or "/CODE" and
 * passes WebSocket upgrades on. Admit lets a socket in only on "/ws" with the current code, within
 * TryLimiter's allowance and under MaxPhones. Each joined phone is a Phone owned by phones_, whose
 * signals feed Received. Received rate-limits and parses messages and sends taps and undos to the
 * desk, answering only after the desk returns. A 100 ms timer and each recorded change push the
 * state when it differs from lastState_.
 */
#include "spotters/spotters_server.h"

#include "spotters/spotter_messages.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here at global scope.
static void InitSpottersResource()
{
    Q_INIT_RESOURCE(spotters);
}

namespace {

// What a phone without the right code is told, whatever it offered.
const QString NoCodeReason = QStringLiteral("Ask the coach for the address with its code");

// The page, read once from the program's resources.
const QByteArray& PageBytes()
{
    // The lambda runs once; an unreadable resource leaves the page empty, and Start refuses to
    // listen then.
    static const QByteArray page = [] {
        InitSpottersResource();
        QFile file(QStringLiteral(":/spotters/spotters_page.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return page;
}

// The page is asked for at "/" or at "/CODE"; the code is the page's own
// business (it reads it from its address), so both get the same page.
bool IsPagePath(const QString& path)
{
    if (path == QLatin1String("/"))
        return true;
    // Otherwise the path must be a slash and 1 to 39 ASCII letters or digits: "/ABC234" passes,
    // while "/a/b" and "/a-b" do not.
    if (path.size() < 2 || path.size() > 40 || path.at(0) != QLatin1Char('/'))
        return false;
    return std::all_of(path.begin() + 1, path.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

// Closes a socket with a reason and lets it go once the close is sent and
// answered (or after two seconds at most).
void CloseAndForget(std::unique_ptr<QWebSocket> socket, QWebSocketProtocol::CloseCode code, const QString& reason)
{
    // Ownership passes to Qt: the socket deletes itself on disconnected, or else the timer aborts
    // and deletes it. The timer's context is the socket, so it never fires after the socket is
    // gone.
    QWebSocket* raw = socket.release();
    QObject::connect(raw, &QWebSocket::disconnected, raw, &QObject::deleteLater);
    QTimer::singleShot(2000, raw, [raw] {
        raw->abort();
        raw->deleteLater();
    });
    raw->close(code, reason);
}

} // namespace

// Answers every HTTP request: the page, or 404.
class SpottersPageServer : public QAbstractHttpServer {
public:
    using QAbstractHttpServer::QAbstractHttpServer;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        // A phone's WebSocket: the server hands it over by itself.
        if (!request.value("upgrade").isEmpty())
            return true;
        QHttpServerResponder responder = makeResponder(request, socket);
        if (request.method() != QHttpServerRequest::Method::Get || !IsPagePath(request.url().path())) {
            responder.write(QByteArray("Not found\n"), "text/plain", QHttpServerResponder::StatusCode::NotFound);
            return true;
        }
        responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        responder.writeHeader("Content-Type", "text/html; charset=utf-8");
        responder.writeHeader("Content-Length", QByteArray::number(PageBytes().size()));
        // no-store keeps the page, which was fetched at the address carrying the code, out of the
        // browser's cache.
        responder.writeHeader("Cache-Control", "no-store");
        // The code is in the address: no page of ours sends it on.
        responder.writeHeader("Referrer-Policy", "no-referrer");
        responder.writeHeader("X-Content-Type-Options", "nosniff");
        // The policy lets the page run only its inline script and style, connect only to its own
        // origin, and show images only from data: URLs.
        responder.writeHeader("Content-Security-Policy",
                              "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                              "connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'");
        responder.writeBody(PageBytes());
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket)
            .write(QByteArray("Not found\n"), "text/plain", QHttpServerResponder::StatusCode::NotFound);
    }
};

struct SpottersServer::Phone {
    std::unique_ptr<QWebSocket> Socket;
    QString Peer;
    QString Name;
    // The message allowance: refilled at MessagesPerSecond, capped at twice.
    double Allowance = 2.0 * MessagesPerSecond;
    std::int64_t AllowanceMs = 0;
    // Starts far in the past, so the first dropped message is traced.
    std::int64_t LastDropTracedMs = -1000000;
    int BadMessages = 0;
};

SpottersServer::SpottersServer(spotters::SpotterDesk& desk, Hooks hooks, QObject* parent)
    : QObject(parent), desk_(desk), hooks_(std::move(hooks)), code_(spotters::NewJoinCode())
{
    // The timer is made here, but only Start starts it and Stop stops it.
    pushTimer_ = new QTimer(this);
    pushTimer_->setInterval(100);
    connect(pushTimer_, &QTimer::timeout, this, &SpottersServer::PushState);
}

SpottersServer::~SpottersServer()
{
    Stop();
}

bool SpottersServer::Start(const QHostAddress& address, quint16 port, QString& problem)
{
    if (Listening())
        return true;
    if (PageBytes().isEmpty()) {
        problem = QStringLiteral("The spotters' page is missing from the program.");
        return false;
    }
    http_ = std::make_unique<SpottersPageServer>();
    connect(http_.get(), &QAbstractHttpServer::newWebSocketConnection, this, &SpottersServer::TakeNewSockets);
    port_ = http_->listen(address, port);
    // If the port is taken, any free port is used instead; port_ holds the port actually bound,
    // which Address shows.
    if (port_ == 0 && port != 0)
        port_ = http_->listen(address, 0);
    if (port_ == 0) {
        // The reason is the first listening server's errorString, when any server exists.
        problem = QStringLiteral("Nothing can listen on ") + address.toString() + ": " +
                  (http_->servers().isEmpty() ? QString() : http_->servers().first()->errorString());
        http_.reset();
        return false;
    }
    address_ = address;
    pushTimer_->start();
    hooks_.Trace(Address(ShownHost()).toStdString());
    return true;
}

void SpottersServer::Stop()
{
    // The timer stops first, so no push runs while phones are dropped. The "off" line is traced
    // only if the server was listening, and wrong-try counts start afresh.
    pushTimer_->stop();
    DropAllPhones(QStringLiteral("The coach turned the spotters off"));
    if (http_)
        hooks_.Trace("off");
    http_.reset();
    port_ = 0;
    tries_.Clear();
}

bool SpottersServer::Listening() const
{
    return http_ != nullptr;
}

void SpottersServer::NewCode()
{
    code_ = spotters::NewJoinCode();
    // Phones that joined with the old code are dropped and told what any phone without the code is
    // told.
    DropAllPhones(NoCodeReason);
}

QStringList SpottersServer::Phones() const
{
    QStringList names;
    for (const auto& phone : phones_)
        names << (phone->Name.isEmpty() ? QStringLiteral("(no name yet)") : phone->Name) + " (" + phone->Peer + ")";
    return names;
}

QString SpottersServer::Address(const QString& host) const
{
    return QStringLiteral("http://") + host + ":" + QString::number(port_) + "/" + QString::fromStdString(code_);
}

QString SpottersServer::ShownHost() const
{
    // When bound to any address or to any IPv4 address, the LAN address is shown; otherwise the
    // bound address itself is shown.
    if (address_ == QHostAddress(QHostAddress::Any) || address_ == QHostAddress(QHostAddress::AnyIPv4))
        return LanHost();
    return address_.toString();
}

QString SpottersServer::LanHost()
{
    // The first IPv4 address that is not link-local, on an interface that is up, running and not
    // loopback, wins, in the order allInterfaces lists them; with none, the loopback address is
    // shown.
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback() && !ip.isLinkLocal())
                return ip.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

std::int64_t SpottersServer::NowMs() const
{
    return desk_.Clock.Ms(hooks_.NowTicks());
}

void SpottersServer::TakeNewSockets()
{
    while (http_ && http_->hasPendingWebSocketConnections())
        Admit(http_->nextPendingWebSocketConnection());
}

void SpottersServer::Admit(std::unique_ptr<QWebSocket> socket)
{
    if (!socket)
        return;
    const QString peer = socket->peerAddress().toString();
    const std::int64_t now = NowMs();
    const QUrl url = socket->requestUrl();
    const std::string offered = QUrlQuery(url).queryItemValue(QStringLiteral("code")).toStdString();
    // Allowed is read before this try is counted, so the current try never counts against itself.
    const bool allowed = tries_.Allowed(peer.toStdString(), now);
    // The path must be "/ws" and the query's code must match, as in "/ws?code=" followed by the
    // code.
    const bool right = url.path() == QLatin1String("/ws") && spotters::CodeMatches(offered, code_);
    if (!allowed || !right) {
        // A blocked peer's right code is not counted as wrong, but its wrong codes still are,
        // which keeps it blocked. Both cases close with the same reason as a wrong code.
        if (!right)
            tries_.Failed(peer.toStdString(), now);
        hooks_.Trace(allowed ? "a phone at " + peer.toStdString() + " came without the code"
                             : "a phone at " + peer.toStdString() + " was turned away after too many wrong codes");
        CloseAndForget(std::move(socket), QWebSocketProtocol::CloseCodePolicyViolated, NoCodeReason);
        return;
    }
    // A phone without the code has already been told NoCodeReason before the phone count is looked
    // at.
    if (int(phones_.size()) >= MaxPhones) {
        hooks_.Trace("a phone at " + peer.toStdString() + " was turned away: too many phones");
        CloseAndForget(std::move(socket), QWebSocketProtocol::CloseCodeTooMuchData,
                       QStringLiteral("Too many phones are joined"));
        return;
    }
    // Far beyond any message of ours: a longer one is dropped by the checks
    // with a trace line; past this, the socket itself refuses it.
    socket->setMaxAllowedIncomingMessageSize(MaxSocketMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(MaxSocketMessageBytes);
    auto phone = std::make_unique<Phone>();
    phone->Peer = peer;
    phone->AllowanceMs = now;
    phone->Socket = std::move(socket);
    // The lambdas hold this raw pointer. It stays valid because DropPhone and DropAllPhones
    // disconnect the socket from this before the Phone is freed.
    Phone* raw = phone.get();
    connect(raw->Socket.get(), &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { Received(raw, text.toUtf8()); });
    connect(raw->Socket.get(), &QWebSocket::binaryMessageReceived, this,
            [this, raw](const QByteArray&) { TraceBadMessage(raw, "binary"); });
    connect(raw->Socket.get(), &QWebSocket::disconnected, this, [this, raw] { DropPhone(raw); });
    phones_.push_back(std::move(phone));
    hooks_.Trace("a phone joined from " + peer.toStdString());
    // lastState_ is empty before the first push and after DropAllPhones. The new phone gets the
    // current state at once, since PushState sends only changes.
    if (lastState_.isEmpty())
        lastState_ = hooks_.State();
    Send(raw, lastState_);
    emit PhonesChanged();
}

void SpottersServer::Received(Phone* phone, const QByteArray& text)
{
    const std::int64_t now = NowMs();
    // The allowance refills at MessagesPerSecond per second of gap and is capped at twice that:
    // after 500 ms of quiet it gains half of MessagesPerSecond.
    phone->Allowance = std::min(2.0 * MessagesPerSecond,
                                phone->Allowance + double(now - phone->AllowanceMs) * MessagesPerSecond / 1000.0);
    phone->AllowanceMs = now;
    // A message over the allowance is dropped unparsed, with at most one trace line a second for
    // each phone.
    if (phone->Allowance < 1.0) {
        if (now - phone->LastDropTracedMs >= 1000) {
            phone->LastDropTracedMs = now;
            hooks_.Trace("dropped messages from " + phone->Peer.toStdString() + ": too many");
        }
        return;
    }
    phone->Allowance -= 1.0;

    const spotters::ParsedMessage parsed = spotters::ParsePhoneMessage(text);
    if (!parsed.Message) {
        TraceBadMessage(phone, parsed.Problem);
        return;
    }
    // The desk's traces name the phone by its hello name, or by its address before a hello came.
    const QString name = phone->Name.isEmpty() ? phone->Peer : phone->Name;
    // Read once, so the pong and the desk both use the same moment.
    const std::int64_t ticks = hooks_.NowTicks();
    if (const auto* hello = std::get_if<spotters::HelloMessage>(&*parsed.Message)) {
        if (phone->Name != hello->PhoneName) {
            phone->Name = hello->PhoneName;
            hooks_.Trace("the phone at " + phone->Peer.toStdString() + " is \"" + phone->Name.toStdString() + "\"");
            emit PhonesChanged();
        }
    } else if (const auto* ping = std::get_if<spotters::PingMessage>(&*parsed.Message)) {
        Send(phone, spotters::PongMessage(ping->PhoneMs, desk_.Clock.Ms(ticks)));
    } else {
        // The variant has four kinds and the first two are handled above, so exactly one of tap
        // and undo is set here.
        const auto* tap = std::get_if<spotters::TapMessage>(&*parsed.Message);
        const auto* undo = std::get_if<spotters::UndoMessage>(&*parsed.Message);
        const spotters::DeskAnswer answer = tap ? desk_.Tap(*tap, name, ticks) : desk_.Undo(*undo, name, ticks);
        if (!answer.Trace.empty())
            hooks_.Trace(answer.Trace);
        // The recording is journalled by now: the phone may be told.
        Send(phone, answer.Reply);
        // A change is pushed at once instead of waiting for the next 100 ms tick.
        if (answer.Changed)
            PushState();
    }
}

// A phone's bad messages are traced one by one up to a limit, so that no
// phone fills the bounded trace.
void SpottersServer::TraceBadMessage(Phone* phone, const std::string& problem)
{
    ++phone->BadMessages;
    if (phone->BadMessages <= MaxBadMessagesTraced)
        hooks_.Trace("dropped a message from " + phone->Peer.toStdString() + ": " + problem);
    // The notice comes once, together with the last traced line; after it, bad messages are only
    // counted.
    if (phone->BadMessages == MaxBadMessagesTraced)
        hooks_.Trace("further bad messages from " + phone->Peer.toStdString() + " are dropped without a line");
}

void SpottersServer::Send(Phone* phone, const QByteArray& text)
{
    if (phone->Socket && phone->Socket->isValid())
        phone->Socket->sendTextMessage(QString::fromUtf8(text));
}

void SpottersServer::PushState()
{
    if (!Listening())
        return;
    const QByteArray state = hooks_.State();
    // The timer calls this every 100 ms; an unchanged state is not resent.
    if (state == lastState_)
        return;
    lastState_ = state;
    for (const auto& phone : phones_)
        Send(phone.get(), state);
}

void SpottersServer::DropPhone(Phone* phone)
{
    const auto found =
        std::find_if(phones_.begin(), phones_.end(), [phone](const auto& p) { return p.get() == phone; });
    if (found == phones_.end())
        return;
    std::unique_ptr<Phone> gone = std::move(*found);
    phones_.erase(found);
    // Cutting the socket's signals first keeps the lambdas from reaching the freed Phone.
    gone->Socket->disconnect(this);
    hooks_.Trace("the phone " + (gone->Name.isEmpty() ? gone->Peer : gone->Name).toStdString() + " left");
    // The socket may be in the middle of telling its own disconnection.
    gone->Socket.release()->deleteLater();
    emit PhonesChanged();
}

void SpottersServer::DropAllPhones(const QString& reason)
{
    std::vector<std::unique_ptr<Phone>> gone;
    // Swapping first leaves phones_ empty before any socket is closed.
    gone.swap(phones_);
    for (auto& phone : gone) {
        phone->Socket->disconnect(this);
        CloseAndForget(std::move(phone->Socket), QWebSocketProtocol::CloseCodePolicyViolated, reason);
    }
    // Cleared so that the next phone to join fetches a fresh state, not one sent before the drop.
    lastState_.clear();
    if (!gone.empty())
        emit PhonesChanged();
}
