/*
 * Checks each phone message step by step and turns it into one of four typed messages, and builds
 * the computer's compact JSON answers. ParsePhoneMessage caps the size before parsing and requires
 * one object with a string "t". For each kind it then allows only that kind's own fields and
 * checks every one with the helpers. The first failed check returns a short problem and no
 * message.
 */
#include "spotters/spotter_messages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>

namespace spotters {

namespace {

// Fields beside "t" that each kind carries; nothing else is accepted.
bool OnlyFields(const QJsonObject& object, std::initializer_list<const char*> fields)
{
    // Absent fields pass here; the per-field checks in ParsePhoneMessage refuse them, because a
    // missing value is neither a string nor a number.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("t"))
            continue;
        bool known = false;
        for (const char* field : fields)
            known = known || it.key() == QLatin1String(field);
        if (!known)
            return false;
    }
    return true;
}

// A whole number in [low, high], sent as a JSON number.
std::optional<std::int64_t> WholeNumber(const QJsonValue& value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles, so wholeness and range are checked before the cast: p 3
    // passes, while 3.5 and 41 do not.
    if (!std::isfinite(number) || number < low || number > high || std::floor(number) != number)
        return std::nullopt;
    return std::int64_t(number);
}

bool TapIdUsable(const QString& id)
{
    // An id is 1 to MaxTapIdChars UTF-16 units, each an ASCII letter, a digit, '-' or '_'.
    if (id.isEmpty() || id.size() > MaxTapIdChars)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool PhoneNameUsable(const QString& name)
{
    // The length limit counts the untrimmed name in UTF-16 units, so surrounding spaces count too.
    if (name.trimmed().isEmpty() || name.size() > MaxPhoneNameChars)
        return false;
    for (const QChar c : name) {
        // Each QChar is one UTF-16 unit, so any character outside the Basic Multilingual Plane
        // arrives as surrogate halves and is refused.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Other_Surrogate || c.category() == QChar::Other_NotAssigned)
            return false;
    }
    return true;
}

ParsedMessage Dropped(std::string problem)
{
    return {std::nullopt, std::move(problem)};
}

} // namespace

ParsedMessage ParsePhoneMessage(const QByteArray& text)
{
    // Checked before parsing, so oversized text is never handed to the JSON parser.
    if (text.size() > MaxMessageBytes)
        return Dropped("longer than " + std::to_string(MaxMessageBytes) + " bytes");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return Dropped("not JSON");
    if (!document.isObject())
        return Dropped("not a JSON object");
    const QJsonObject object = document.object();
    const QJsonValue kind = object.value(QLatin1String("t"));
    if (!kind.isString())
        return Dropped("no kind");
    const QString t = kind.toString();

    if (t == QLatin1String("hello")) {
        if (!OnlyFields(object, {"name"}))
            return Dropped("hello: unknown field");
        const QJsonValue name = object.value(QLatin1String("name"));
        if (!name.isString() || !PhoneNameUsable(name.toString()))
            return Dropped("hello: bad name");
        // The stored name is the trimmed one, taken after the checks passed.
        return {HelloMessage{name.toString().trimmed()}, {}};
    }
    if (t == QLatin1String("ping")) {
        if (!OnlyFields(object, {"c"}))
            return Dropped("ping: unknown field");
        const QJsonValue c = object.value(QLatin1String("c"));
        // Any finite number is accepted; the phone's moment is only echoed back in the pong.
        if (!c.isDouble() || !std::isfinite(c.toDouble()))
            return Dropped("ping: bad moment");
        return {PingMessage{c.toDouble()}, {}};
    }
    if (t == QLatin1String("tap")) {
        if (!OnlyFields(object, {"id", "p", "at", "run"}))
            return Dropped("tap: unknown field");
        const QJsonValue id = object.value(QLatin1String("id"));
        if (!id.isString() || !TapIdUsable(id.toString()))
            return Dropped("tap: bad id");
        const auto slot = WholeNumber(object.value(QLatin1String("p")), 1, MaxSlot);
        if (!slot)
            return Dropped("tap: bad player");
        // Up to about 285 years of milliseconds: far beyond any session, and
        // exact in a double.
        const auto at = WholeNumber(object.value(QLatin1String("at")), 0, 9e12);
        if (!at)
            return Dropped("tap: bad moment");
        // The ranges keep the casts exact: a slot of 1 to MaxSlot and a run of 1 to 1e9 both fit
        // an int.
        const auto run = WholeNumber(object.value(QLatin1String("run")), 1, 1e9);
        if (!run)
            return Dropped("tap: bad run");
        return {TapMessage{id.toString(), int(*slot), *at, int(*run)}, {}};
    }
    if (t == QLatin1String("undo")) {
        if (!OnlyFields(object, {"id"}))
            return Dropped("undo: unknown field");
        const QJsonValue id = object.value(QLatin1String("id"));
        if (!id.isString() || !TapIdUsable(id.toString()))
            return Dropped("undo: bad id");
        return {UndoMessage{id.toString()}, {}};
    }
    return Dropped("unknown kind");
}

QByteArray PongMessage(double phoneMs, std::int64_t computerMs)
{
    // The computer's moment goes as a double, because that is the JSON number type; the phone's
    // moment is echoed unchanged, so the phone can pair the pong with its ping.
    QJsonObject object{{"t", "pong"}, {"c", phoneMs}, {"s", double(computerMs)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray TapAnswerMessage(const QString& id, bool done, const QString& text)
{
    // The answer carries the request's kind and id, so the phone can tell which tap it answers.
    QJsonObject object{{"t", "tap"}, {"id", id}, {"ok", done}, {"text", text}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray UndoAnswerMessage(const QString& id, bool done, const QString& text)
{
    QJsonObject object{{"t", "undo"}, {"id", id}, {"ok", done}, {"text", text}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace spotters
