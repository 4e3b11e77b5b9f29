#pragma once
// What a spotter's phone says to the computer, as JSON text over the page's
// WebSocket, and the computer's answers. Every message from a phone is
// checked here before anything acts on it: its size, that it is one JSON
// object, its kind, and the type and range of every field. A message that
// fails a check is dropped whole; the reason goes to the trace.
//
// Moments are whole milliseconds of the computer's spotters clock (see
// ComputerClock); a phone learns its offset to that clock from pings.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace spotters {

inline constexpr qsizetype MaxMessageBytes = 512;
inline constexpr int MaxPhoneNameChars = 24;
inline constexpr int MaxTapIdChars = 40;
inline constexpr int MaxSlot = 40;

// The phone's name for itself, shown to the coach ("Lane 1").
struct HelloMessage {
    QString PhoneName;
};
// A clock ping: the phone's own clock when it sent it.
struct PingMessage {
    double PhoneMs = 0.0;
};
// A finger touched a player's tile: Id is the phone's own name for this tap,
// the same on every resend; AtMs the moment on the computer's clock; Run the
// run the phone saw then.
struct TapMessage {
    QString Id;
    int Slot = 0;
    std::int64_t AtMs = 0;
    int Run = 0;
};
// Take back the tap Id.
struct UndoMessage {
    QString Id;
};
using PhoneMessage = std::variant<HelloMessage, PingMessage, TapMessage, UndoMessage>;

struct ParsedMessage {
    std::optional<PhoneMessage> Message;
    std::string Problem; // why it was dropped, when it was
};
ParsedMessage ParsePhoneMessage(const QByteArray& text);

// The answer to a ping: the phone's moment back, and the computer's now.
QByteArray PongMessage(double phoneMs, std::int64_t computerMs);
// The answer to a tap or an undo: done or refused, and the text the phone
// shows. A resend gets the answer of the first time.
QByteArray TapAnswerMessage(const QString& id, bool done, const QString& text);
QByteArray UndoAnswerMessage(const QString& id, bool done, const QString& text);

} // namespace spotters
