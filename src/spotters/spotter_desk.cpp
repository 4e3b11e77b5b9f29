/*
 * Decides each phone's tap and undo against the run timeline and the loaded roster, and builds the
 * state message the phones show. Tap first looks the tap's id up in the ledger, so a resend gets
 * the stored reply. Otherwise Refusal checks the tap; a tap that passes is recorded through the
 * hands, and its answer is stored with what Undo needs later. Remember keeps ledger_ and order_
 * together as a bounded, oldest-first-out memory of answers.
 */
#include "spotters/spotter_desk.h"

#include "platform/number_text.h"
#include "platform/utf8_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace spotters {

namespace {

QString NameOf(const RosterSlot& slot)
{
    return utf8::Text(slot.Name);
}

std::string TraceName(const QString& phone)
{
    return "\"" + phone.toStdString() + "\"";
}

} // namespace

// Returns the refusal text, or returns an empty string and sets point to what the screen showed at
// the tap's moment; point is set only on that path, and Tap tests it.
QString SpotterDesk::Refusal(const TapMessage& tap, std::int64_t nowTicks, std::optional<CoursePoint>& point) const
{
    if (Timeline.RunNumber() == 0)
        return QStringLiteral("No run has started");
    if (tap.Run < Timeline.RunNumber())
        return QStringLiteral("That tap was before this run started");
    if (tap.Run > Timeline.RunNumber())
        return QStringLiteral("No such run");
    const std::int64_t nowMs = Clock.Ms(nowTicks);
    // With nowMs 10000, a tap at 11500 is accepted and looked up at 10000, while a tap at 12500 is
    // refused.
    if (tap.AtMs > nowMs + AheadToleranceMs)
        return QStringLiteral("Your phone's clock is out of step: tap again");
    // NoRun here means a run exists but the team was reloaded, since RunNumber is past zero after
    // the first check.
    const RunTimeline::Found found = Timeline.At(Clock.Ticks(std::min(tap.AtMs, nowMs)));
    switch (found.At) {
    case RunTimeline::Where::NoRun:
        return QStringLiteral("The team has changed since that run");
    case RunTimeline::Where::BeforeRun:
        return QStringLiteral("That tap was before this run started");
    case RunTimeline::Where::AfterEnd:
        return QStringLiteral("That tap came after the run had stopped");
    case RunTimeline::Where::InRun:
        break;
    }
    const PlayerRoster& roster = hands_.Roster();
    if (roster.FileName != Timeline.TeamFile())
        return QStringLiteral("The team has changed since that run");
    // Slots are 1-based on the wire; a slot beyond the roster's player count or beyond RosterSize
    // is refused before Slots is indexed.
    if (tap.Slot < 1 || tap.Slot > std::min(roster.PlayersCount, RosterSize))
        return QStringLiteral("No such player");
    const RosterSlot& slot = roster.Slots[std::size_t(tap.Slot - 1)];
    if (slot.Name.empty())
        return QStringLiteral("No such player");
    if (!slot.TakingPart)
        return NameOf(slot) + QStringLiteral(" is not taking part");
    if (!slot.Score.empty())
        return NameOf(slot) + QStringLiteral(" is recorded already: ") + QString::fromStdString(slot.Score);
    point = found.Point;
    return {};
}

DeskAnswer SpotterDesk::Tap(const TapMessage& tap, const QString& phone, std::int64_t nowTicks)
{
    // A known id, whether refused or recorded, gets its first answer again, with no trace and
    // nothing changed.
    if (const auto known = ledger_.constFind(tap.Id); known != ledger_.constEnd())
        return {known->Reply, {}, false};

    std::optional<CoursePoint> point;
    const QString refusal = Refusal(tap, nowTicks, point);
    if (!point) {
        DeskAnswer answer{TapAnswerMessage(tap.Id, false, refusal),
                          TraceName(phone) + " tap on player " + std::to_string(tap.Slot) +
                              " refused: " + refusal.toStdString(),
                          false};
        // Refusals are remembered too, so a resend of a refused tap is refused again even if it
        // would now pass.
        Entry refused;
        refused.Reply = answer.Reply;
        Remember(tap.Id, std::move(refused));
        return answer;
    }
    hands_.RecordDropOut(tap.Slot, *point);
    const RosterSlot& slot = hands_.Roster().Slots[std::size_t(tap.Slot - 1)];
    const QString text = NameOf(slot) + " " + QString::fromStdString(slot.Score);
    Entry entry;
    entry.Reply = TapAnswerMessage(tap.Id, true, text);
    entry.Recorded = true;
    entry.Run = tap.Run;
    entry.Slot = tap.Slot;
    // Player and Score are kept so that Undo can tell whether the slot has been changed on the
    // computer since.
    entry.Player = slot.Name;
    entry.Score = slot.Score;
    entry.RecordedTicks = nowTicks;
    DeskAnswer answer{entry.Reply,
                      TraceName(phone) + " recorded player " + std::to_string(tap.Slot) + " " + slot.Score +
                          " (tap at " + std::to_string(tap.AtMs) + " ms, " +
                          std::to_string(Clock.Ms(nowTicks) - tap.AtMs) + " ms before it came)",
                      true};
    Remember(tap.Id, std::move(entry));
    ++recorded_;
    return answer;
}

DeskAnswer SpotterDesk::Undo(const UndoMessage& undo, const QString& phone, std::int64_t nowTicks)
{
    const auto found = ledger_.find(undo.Id);
    if (found == ledger_.end() || !found->Recorded)
        return {UndoAnswerMessage(undo.Id, false, QStringLiteral("Nothing to undo")), {}, false};
    Entry& entry = *found;
    if (!entry.UndoReply.isEmpty())
        return {entry.UndoReply, {}, false};

    const PlayerRoster& roster = hands_.Roster();
    const RosterSlot& slot = roster.Slots[std::size_t(entry.Slot - 1)];
    QString refusal;
    // The window runs on the computer's clock from when the tap was recorded, not from the tap's
    // moment: for a tap recorded at 30 s, an undo at 51 s is too late.
    if (entry.Run != Timeline.RunNumber() || !Timeline.TeamKept() || roster.FileName != Timeline.TeamFile())
        refusal = QStringLiteral("Too late to undo");
    else if (Clock.Ms(nowTicks) - Clock.Ms(entry.RecordedTicks) > UndoWindowMs)
        refusal = QStringLiteral("Too late to undo");
    else if (slot.Name != entry.Player || slot.Score != entry.Score)
        refusal = QStringLiteral("Changed on the computer since");
    // A refused undo is not stored, so a resend is judged afresh.
    if (!refusal.isEmpty())
        return {UndoAnswerMessage(undo.Id, false, refusal),
                TraceName(phone) + " undo refused: " + refusal.toStdString(), false};

    hands_.ClearDropOut(entry.Slot);
    entry.UndoReply = UndoAnswerMessage(undo.Id, true, QStringLiteral("Undone: ") + NameOf(slot));
    --recorded_;
    return {entry.UndoReply, TraceName(phone) + " undid player " + std::to_string(entry.Slot) + " " + entry.Score,
            true};
}

void SpotterDesk::Remember(const QString& id, Entry entry)
{
    // Once RememberedTaps answers are held, the oldest id is dropped before the new one is added;
    // Tap remembers only ids not already in the ledger, so each id appears once in order_.
    if (order_.size() >= RememberedTaps) {
        ledger_.remove(order_.front());
        order_.pop_front();
    }
    ledger_.insert(id, std::move(entry));
    order_.push_back(id);
}

QByteArray StateMessage(const PlayerRoster& roster, const RunView& run, int runNumber, const ComputerClock& clock)
{
    QJsonArray players;
    // Clamped to [0, RosterSize] so that a bad count cannot index past Slots; slots without a name
    // are left out, and "p" stays the 1-based slot a tap sends back.
    const int count = std::clamp(roster.PlayersCount, 0, RosterSize);
    for (int k = 0; k < count; ++k) {
        const RosterSlot& slot = roster.Slots[std::size_t(k)];
        if (slot.Name.empty())
            continue;
        QJsonObject player{{"p", k + 1}, {"name", NameOf(slot)}, {"in", slot.TakingPart}};
        if (!slot.Score.empty())
            player.insert("score", QString::fromStdString(slot.Score));
        players.append(player);
    }
    QJsonObject state{
        {"t", "state"},
        {"run", runNumber},
        {"running", run.Running},
        {"paused", run.Paused},
        {"resting", run.Resting},
        {"at", QString::number(run.Stage) + ":" + QString::number(numtext::RoundHalfEven(double(run.LapInStage)))},
        {"team", utf8::Text(roster.TeamName)},
        {"players", players}};
    // next and lap are sent only while a next beep is due, both in milliseconds. For example,
    // LapTicks of 65,000,000 at 10,000,000 ticks a second gives 6500. The max keeps a zero
    // TicksPerSecond from dividing.
    if (run.NextBeepTicks) {
        state.insert("next", double(clock.Ms(*run.NextBeepTicks)));
        state.insert("lap", double(run.LapTicks * 1000 / std::max<std::int64_t>(1, clock.TicksPerSecond)));
    }
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

} // namespace spotters
