/*
 * Keeps an append-only journal of a run's recordings and reads it back to find the results that
 * never reached a team file. Each record is one line of tab-separated, backslash-escaped fields: a
 * kind tag, the team file, then the kind's data. ReadJournal resolves renames, then collects
 * REPLACED and SAVINGLINES records in a first pass. A second pass replays the rest in order
 * through ResultsSoFar, which keeps each player's last result and drops it once a save is shown to
 * have reached the file. Whether a save got there is judged against CurrentContent, the file as it
 * is now: its SHA-256 fingerprint, or the results its player lines still start with.
 */
#include "teams/recording_journal.h"

#include "definitions/line_fields.h"
#include "platform/ansi_text.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/file_removal.h"
#include "platform/locale_facts.h"
#include "platform/utf8_text.h"
#include "teams/players_file.h"
#include "teams/players_file_text.h"
#include "teams/players_rewrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// Kind tags, the first field of every record; ReadJournal matches on these exact texts, so a
// changed tag leaves journals already written unread.
const char* const StartRecord = "START";
const char* const ResultRecord = "RESULT";
const char* const ExcludedRecord = "EXCLUDED";
const char* const IncludedRecord = "INCLUDED";
const char* const SavedRecord = "SAVED";
const char* const SavingRecord = "SAVING";
const char* const SavingLinesRecord = "SAVINGLINES";
const char* const ReplacedRecord = "REPLACED";
const char* const DroppedRecord = "DROPPED";
const char* const ClearedRecord = "CLEARED";
const char* const RenamedRecord = "RENAMED";

// Escapes backslash, tab, newline and carriage return so that no field can split a record across
// lines or into two fields; SplitRecord undoes it.
std::string Escaped(const std::string& field)
{
    std::string out;
    for (const char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Splits on bare tabs and undoes Escaped: \t, \n and \r become their characters, and any other
// escaped character stands for itself. A lone backslash at the end stays as it is, and an empty
// line gives one empty field.
std::vector<std::string> SplitRecord(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Only digits count; an empty text or any other character gives 0. The check before each digit
// keeps the value small: "1234" gives 1234, but "12345" gives 0, because 1234 is already past 1000
// when the 5 is reached.
int SlotNumber(const std::string& text)
{
    int slot = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || slot > 1000)
            return 0;
        slot = slot * 10 + (c - '0');
    }
    return slot;
}

// The results a journal holds, the last of each player, in the order
// recorded, with what the reader learnt about each.
struct ResultsSoFar {
    std::vector<JournalResult> Results;
    std::vector<bool> MaybeSaved;           // an unfingerprinted save of its team began after it
    std::vector<std::string> ReplacesSaved; // the result its run saved earlier for the player
    // Per team file, slot and player: the result this run saved.
    std::map<std::tuple<std::string, int, std::string>, std::string> SavedInRun;

    // Walks back so that erasing never skips an entry, and erases from all three vectors together,
    // which keeps them the same length. With saved, the erased result is first stored in
    // SavedInRun as ",  " + date + ", " followed by score, distance, Vo2 and any tag, joined by
    // spaces.
    void Forget(const std::string& teamFile, int slot, const std::string& player, bool saved)
    {
        for (std::size_t i = Results.size(); i-- > 0;) {
            const JournalResult& r = Results[i];
            if (r.TeamFile != teamFile || r.Slot != slot || r.Player != player)
                continue;
            if (saved)
                SavedInRun[{teamFile, slot, player}] = ",  " + r.Date + ", " + r.Score + " " + r.Distance + " " +
                                                       r.Vo2 + (r.TestTag.empty() ? "" : " " + r.TestTag);
            Results.erase(Results.begin() + std::ptrdiff_t(i));
            MaybeSaved.erase(MaybeSaved.begin() + std::ptrdiff_t(i));
            ReplacesSaved.erase(ReplacesSaved.begin() + std::ptrdiff_t(i));
        }
    }
    // Keeps only a player's last result: an earlier one is forgotten as unsaved. A result this run
    // already saved for the same file, slot and player becomes the new result's ReplacesSaved.
    void Add(const JournalResult& r)
    {
        Forget(r.TeamFile, r.Slot, r.Player, false);
        const auto earlier = SavedInRun.find({r.TeamFile, r.Slot, r.Player});
        Results.push_back(r);
        MaybeSaved.push_back(false);
        ReplacesSaved.push_back(earlier == SavedInRun.end() ? std::string() : earlier->second);
    }
    // A new START of the file drops what earlier runs saved to it, so a later result is not
    // reported as replacing another run's save.
    void RunStarted(const std::string& teamFile)
    {
        std::erase_if(SavedInRun, [&](const auto& entry) { return std::get<0>(entry.first) == teamFile; });
    }
};

// A team file's name as the journal gives it: a plain name in the folder.
bool PlainFileName(const std::string& name)
{
    // Refuses empty names, ".", ".." and any name with a slash, backslash or colon, so a name
    // joined to the journal's folder stays a single entry in that folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// Each team file as it is now, read once: the fingerprint of its content
// and the saved results of each player line, by the player's name.
class CurrentContent {
public:
    explicit CurrentContent(QString folder) : folder_(std::move(folder)) {}
    const std::string& Hash(const std::string& teamFile) { return Read(teamFile).Hash; }
    // True when a line of player carries results that begin with results.
    bool LineStartsWith(const std::string& teamFile, const std::string& player, const std::string& results)
    {
        const auto lines = Read(teamFile).Results.equal_range(player);
        for (auto line = lines.first; line != lines.second; ++line) {
            // Compares only the first results.size() characters, so results added after the saved
            // ones still match.
            if (line->second.compare(0, results.size(), results) == 0)
                return true;
        }
        return false;
    }

private:
    struct Content {
        std::string Hash;
        std::multimap<std::string, std::string> Results; // player name -> saved results
    };
    // Reads each file once and caches it, missing files included; the reference returned stays
    // valid as files_ grows, because std::map does not move its elements.
    const Content& Read(const std::string& teamFile)
    {
        const auto known = files_.find(teamFile);
        if (known != files_.end())
            return known->second;
        Content content;
        const QString path = QDir(folder_).filePath(QString::fromStdString(teamFile));
        // A missing file has no fingerprint and no lines, so no save of it can be shown from its
        // content.
        if (!filecheck::Exists(path))
            return files_[teamFile] = std::move(content);
        // A file that cannot be read holds no save.
        try {
            content.Hash =
                JournalContentHash(filecheck::ReadRegularFile(path, filecheck::MaxTextFileBytes).toStdString());
        } catch (const IoError&) {
            // An unreadable file keeps an empty fingerprint, and its lines are still tried below
            // on their own.
            content.Hash.clear();
        }
        // The lines as a save reads them, in UTF-8 whatever the file's encoding.
        try {
            LineFields fields;
            const char separator = environment::Locale().DateSeparator;
            for (const std::string& line : ReadPlayersFileLines(path)) {
                // A name can head several lines, hence the multimap; each line keeps its results
                // tail after the weight field.
                if (ClassifyPlayersLine(fields, line) == PlayersLineKind::Player)
                    content.Results.insert({fields[0], SavedResultsTail(line, separator)});
            }
        } catch (const IoError&) {
            // A failure part way drops every line read so far, not just the rest.
            content.Results.clear();
        }
        return files_[teamFile] = std::move(content);
    }
    QString folder_;
    std::map<std::string, Content> files_;
};

// A save's SAVINGLINES: per player written, the results his line had after it.
using SavedLines = std::vector<std::pair<std::string, std::string>>;

// True when the file shows the save: a player it wrote still has the results
// it gave him at the start of his line's results.
bool FileShowsSave(CurrentContent& current, const std::string& teamFile, const SavedLines& lines)
{
    // One written player still showing his results is enough; empty results are skipped because
    // they would match any line.
    return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
        return !line.second.empty() && current.LineStartsWith(teamFile, line.first, line.second);
    });
}

// Only text up to the last newline is read, so a record cut off before its newline is dropped.
// Records with fewer than two fields, or whose team file is not a plain name, are dropped too, so
// later code reads f[0] and f[1] freely.
std::vector<std::vector<std::string>> WholeRecords(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from)) {
        std::vector<std::string> f = SplitRecord(text.substr(from, end - from));
        // Journals of earlier versions kept names in Windows-1252.
        for (std::string& field : f) {
            if (!utf8::IsValid(field))
                field = ansi::AnsiToUtf8(field);
        }
        if (f.size() >= 2 && PlainFileName(f[1]))
            records.push_back(std::move(f));
    }
    // A team file renamed: every record before the rename names the file by
    // its new name (and by its last, when renamed again).
    std::map<std::string, std::string> renamedLater;
    // Walks back so each record sees only the renames after it. With A renamed to B, then B to C,
    // the second rename maps B to C; the first then finds B's final name and maps A to C. Records
    // naming A before the first rename, and B between the two, both end up naming C, while RENAMED
    // records keep their names.
    for (std::size_t i = records.size(); i-- > 0;) {
        std::vector<std::string>& f = records[i];
        if (f[0] == RenamedRecord) {
            // A rename to the same name or to a name that is not plain is ignored.
            if (f.size() >= 3 && PlainFileName(f[2]) && f[2] != f[1]) {
                const auto newer = renamedLater.find(f[2]);
                renamedLater[f[1]] = newer == renamedLater.end() ? f[2] : newer->second;
            }
            continue;
        }
        const auto later = renamedLater.find(f[1]);
        if (later != renamedLater.end())
            f[1] = later->second;
    }
    return records;
}

} // namespace

// SHA-256 of the bytes as hex text, compared as a string with the fingerprints in SAVING and
// REPLACED records.
std::string JournalContentHash(const std::string& content)
{
    return QCryptographicHash::hash(QByteArrayView(content.data(), qsizetype(content.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

void RecordingJournal::Append(const std::vector<std::string>& fields)
{
    Append(std::vector<std::vector<std::string>>{fields});
}

// All the records go in a single file Append, each ending with the newline WholeRecords needs to
// keep it; the file is opened on first use.
void RecordingJournal::Append(const std::vector<std::vector<std::string>>& records)
{
    std::string lines;
    for (const std::vector<std::string>& fields : records) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                lines += '\t';
            lines += Escaped(fields[i]);
        }
        lines += '\n';
    }
    if (!file_.IsOpen())
        file_.Open(path_);
    file_.Append(lines);
}

void RecordingJournal::RecordStart(const std::string& teamFile, const std::string& teamName)
{
    Append({StartRecord, teamFile, teamName});
}

namespace {

std::vector<std::string> ResultFields(const JournalResult& r)
{
    return {ResultRecord, r.TeamFile, r.TeamName, IntToText(r.Slot), r.Player, r.Date,
            r.Score,      r.Distance, r.Vo2,      r.TestTag};
}

} // namespace

void RecordingJournal::RecordResult(const JournalResult& r)
{
    Append(ResultFields(r));
}

void RecordingJournal::RecordRenamed(const std::string& teamFile, const std::string& newTeamFile)
{
    Append({RenamedRecord, teamFile, newTeamFile});
}

// Cleared players are written as the same CLEARED record RecordCleared writes, ahead of the
// results; nothing is written when both lists are empty.
void RecordingJournal::RecordCatchUp(const std::vector<JournalResult>& results, const std::string& teamFile,
                                     const std::vector<JournalPlayer>& cleared)
{
    std::vector<std::vector<std::string>> records;
    for (const JournalPlayer& p : cleared)
        records.push_back({ClearedRecord, teamFile, IntToText(p.Slot), p.Player});
    for (const JournalResult& r : results)
        records.push_back(ResultFields(r));
    if (!records.empty())
        Append(records);
}

void RecordingJournal::RecordResults(const std::vector<JournalResult>& results)
{
    std::vector<std::vector<std::string>> records;
    for (const JournalResult& r : results)
        records.push_back(ResultFields(r));
    if (!records.empty())
        Append(records);
}

void RecordingJournal::RecordExclusion(const std::string& teamFile, const std::string& player, bool excluded)
{
    Append({excluded ? ExcludedRecord : IncludedRecord, teamFile, player});
}

void RecordingJournal::RecordSaved(const std::string& teamFile, int slot, const std::string& player)
{
    Append({SavedRecord, teamFile, IntToText(slot), player});
}

void RecordingJournal::RecordDropped(const std::string& teamFile, int slot, const std::string& player)
{
    Append({DroppedRecord, teamFile, IntToText(slot), player});
}

void RecordingJournal::RecordCleared(const std::string& teamFile, int slot, const std::string& player)
{
    Append({ClearedRecord, teamFile, IntToText(slot), player});
}

void RecordingJournal::RecordSaving(const std::string& teamFile, const std::string& contentHash,
                                    const std::vector<JournalPlayer>& players)
{
    // SAVINGLINES and SAVING go in one append and carry the same file and fingerprint, which
    // ReadJournal pairs them by. Only players with results after the save appear in SAVINGLINES,
    // each as a name followed by its results.
    std::vector<std::string> lines{SavingLinesRecord, teamFile, contentHash};
    std::vector<std::string> fields{SavingRecord, teamFile, contentHash};
    for (const JournalPlayer& p : players) {
        fields.push_back(IntToText(p.Slot));
        fields.push_back(p.Player);
        if (!p.ResultsAfter.empty()) {
            lines.push_back(p.Player);
            lines.push_back(p.ResultsAfter);
        }
    }
    Append({lines, fields});
}

void RecordingJournal::RecordReplaced(const std::string& teamFile, const std::string& contentHash)
{
    Append({ReplacedRecord, teamFile, contentHash});
}

void RecordingJournal::Close()
{
    file_.Close();
    // Unless kept, the closed journal is deleted, and ReadJournal then finds nothing to read.
    if (keepOnClose_)
        return;
    if (QFileInfo::exists(path_))
        textfile::Delete(path_);
}

QString RecordingJournal::SetAside(const QDateTime& now)
{
    // Closed before the move, so no open handle is left on the file.
    file_.Close();
    return textfile::MoveAsideDated(path_, QFileInfo(path_).path(), now);
}

JournalReading ReadJournal(const QString& path)
{
    JournalReading reading;
    if (!filecheck::Exists(path))
        return reading;
    // Read through the file gate: a pipe or a huge file named like the
    // journal is refused, never waited on.
    const std::vector<std::vector<std::string>> records =
        WholeRecords(filecheck::ReadRegularFile(path, filecheck::MaxTextFileBytes).toStdString());

    // A first pass over the whole journal, so a REPLACED or SAVINGLINES record written after its
    // SAVING still counts when that SAVING is replayed.
    std::set<std::pair<std::string, std::string>> confirmed;              // REPLACED (file, fingerprint)
    std::map<std::pair<std::string, std::string>, SavedLines> savedLines; // SAVINGLINES by (file, fingerprint)
    for (const std::vector<std::string>& f : records) {
        if (f[0] == ReplacedRecord && f.size() >= 3)
            confirmed.insert({f[1], f[2]});
        if (f[0] == SavingLinesRecord && f.size() >= 3) {
            SavedLines& lines = savedLines[{f[1], f[2]}];
            for (std::size_t i = 3; i + 1 < f.size(); i += 2)
                lines.push_back({f[i], f[i + 1]});
        }
    }
    // Team files are looked up in the journal's own folder.
    CurrentContent current(QFileInfo(path).absolutePath());

    ResultsSoFar so;
    for (const std::vector<std::string>& f : records) {
        // START drops the file's earlier saves from SavedInRun; a RESULT needs at least nine
        // fields.
        if (f[0] == StartRecord) {
            so.RunStarted(f[1]);
        } else if (f[0] == ResultRecord && f.size() >= 9) {
            // A result's test tag is its tenth field; older journals have none.
            so.Add({f[1], f[2], SlotNumber(f[3]), f[4], f[5], f[6], f[7], f[8], f.size() >= 10 ? f[9] : ""});
        } else if (f[0] == SavedRecord && f.size() >= 4) {
            so.Forget(f[1], SlotNumber(f[2]), f[3], true);
        } else if ((f[0] == DroppedRecord || f[0] == ClearedRecord) && f.size() >= 4) {
            so.Forget(f[1], SlotNumber(f[2]), f[3], false);
        } else if (f[0] == SavingRecord && f.size() == 2) {
            // A SAVING without a fingerprint cannot be checked, so every result of that file so
            // far is only marked as maybe saved.
            for (std::size_t i = 0; i < so.Results.size(); ++i)
                so.MaybeSaved[i] = so.MaybeSaved[i] || so.Results[i].TeamFile == f[1];
        } else if (f[0] == SavingRecord && f.size() >= 3) {
            const bool wasConfirmed = confirmed.count({f[1], f[2]}) > 0;
            const auto lines = savedLines.find({f[1], f[2]});
            // A fingerprinted save counts when a REPLACED confirmed it, when the file's
            // fingerprint still equals it, or when one of its SAVINGLINES players still shows the
            // results it wrote; otherwise it is skipped.
            if (!wasConfirmed && current.Hash(f[1]) != f[2] &&
                (lines == savedLines.end() || !FileShowsSave(current, f[1], lines->second)))
                continue; // the file was never replaced with this content
            // A counted save forgets each listed slot and player as saved, which remembers their
            // result for a later ReplacesSaved.
            for (std::size_t i = 3; i + 1 < f.size(); i += 2)
                so.Forget(f[1], SlotNumber(f[i]), f[i + 1], true);
            // A save counted only from the file is reported once in UnconfirmedReplacements.
            // Adding it to confirmed keeps a repeated SAVING of the same file and fingerprint from
            // being reported again and skips the file checks for it.
            if (!wasConfirmed) {
                reading.UnconfirmedReplacements.push_back({f[1], f[2]});
                confirmed.insert({f[1], f[2]});
            }
        }
    }

    std::vector<UnsavedResults>& groups = reading.Unsaved;
    // Groups the remaining results by team file and date, in order of first appearance, carrying
    // each result's two flags alongside it.
    for (std::size_t i = 0; i < so.Results.size(); ++i) {
        const JournalResult& r = so.Results[i];
        auto group = std::find_if(groups.begin(), groups.end(), [&r](const UnsavedResults& g) {
            return g.TeamFile == r.TeamFile && g.Date == r.Date;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), UnsavedResults{r.TeamFile, r.TeamName, r.Date, {}, {}, {}});
        group->Results.push_back(r);
        group->MaybeSaved.push_back(so.MaybeSaved[i]);
        group->ReplacesSaved.push_back(so.ReplacesSaved[i]);
    }
    return reading;
}

std::vector<UnsavedResults> ReadUnsavedResults(const QString& path)
{
    // Only the unsaved results, without the unconfirmed replacements.
    return ReadJournal(path).Unsaved;
}
