#include "teams/recording_journal.h"

#include "definitions/line_fields.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const char* const StartRecord = "START";
const char* const ResultRecord = "RESULT";
const char* const ExcludedRecord = "EXCLUDED";
const char* const IncludedRecord = "INCLUDED";
const char* const SavedRecord = "SAVED";
const char* const SavingRecord = "SAVING";
const char* const ClearedRecord = "CLEARED";

std::string Escaped(const std::string& field)
{
    std::string out;
    for (const char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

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

// Drops the results (and their marks) that match.
template <typename Match>
void Forget(std::vector<JournalResult>& results, std::vector<bool>& marks, Match match)
{
    for (std::size_t i = results.size(); i-- > 0;) {
        if (match(results[i])) {
            results.erase(results.begin() + std::ptrdiff_t(i));
            marks.erase(marks.begin() + std::ptrdiff_t(i));
        }
    }
}

}  // namespace

void RecordingJournal::Append(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += Escaped(fields[i]);
    }
    line += '\n';
    if (!file_.IsOpen())
        file_.Open(path_);
    file_.Append(line);
}

void RecordingJournal::RecordStart(const std::string& teamFile, const std::string& teamName)
{
    Append({StartRecord, teamFile, teamName});
}

void RecordingJournal::RecordResult(const JournalResult& r)
{
    Append({ResultRecord, r.TeamFile, r.TeamName, IntToText(r.Slot), r.Player, r.Date, r.Score, r.Distance, r.Vo2,
            r.TestTag});
}

void RecordingJournal::RecordExclusion(const std::string& teamFile, const std::string& player, bool excluded)
{
    Append({excluded ? ExcludedRecord : IncludedRecord, teamFile, player});
}

void RecordingJournal::RecordSaved(const std::string& teamFile, int slot, const std::string& player)
{
    Append({SavedRecord, teamFile, IntToText(slot), player});
}

void RecordingJournal::RecordCleared(const std::string& teamFile, int slot, const std::string& player)
{
    Append({ClearedRecord, teamFile, IntToText(slot), player});
}

void RecordingJournal::RecordSaving(const std::string& teamFile) { Append({SavingRecord, teamFile}); }

void RecordingJournal::Close()
{
    file_.Close();
    if (QFileInfo::exists(path_) && !QFile::remove(path_))
        throw IoError("Access denied", QDir::toNativeSeparators(path_).toStdString());
}

QString RecordingJournal::SetAside(const QDateTime& now)
{
    file_.Close();
    return textfile::MoveAsideDated(path_, QFileInfo(path_).path(), now);
}

std::vector<UnsavedResults> ReadUnsavedResults(const QString& path)
{
    if (!filecheck::Exists(path))
        return {};
    // Read through the file gate: a pipe or a huge file named like the
    // journal is refused, never waited on.
    const QByteArray data = filecheck::ReadRegularFile(path, filecheck::MaxTextFileBytes);

    std::vector<JournalResult> results;  // the last of each player, in order
    std::vector<bool> maybeSaved;        // a save of its team began after it
    std::size_t from = 0;
    const std::string text = data.toStdString();
    for (std::size_t end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from)) {
        const std::vector<std::string> f = SplitRecord(text.substr(from, end - from));
        auto same = [&f](const JournalResult& r, std::size_t slotField, std::size_t playerField) {
            return r.TeamFile == f[1] && r.Slot == SlotNumber(f[slotField]) && r.Player == f[playerField];
        };
        // A result's test tag is its tenth field; older journals have none.
        if (f[0] == ResultRecord && (f.size() == 9 || f.size() == 10)) {
            Forget(results, maybeSaved, [&](const JournalResult& r) { return same(r, 3, 4); });
            results.push_back({f[1], f[2], SlotNumber(f[3]), f[4], f[5], f[6], f[7], f[8], f.size() == 10 ? f[9] : ""});
            maybeSaved.push_back(false);
        } else if ((f[0] == SavedRecord || f[0] == ClearedRecord) && f.size() == 4) {
            Forget(results, maybeSaved, [&](const JournalResult& r) { return same(r, 2, 3); });
        } else if (f[0] == SavingRecord && f.size() == 2) {
            for (std::size_t i = 0; i < results.size(); ++i)
                maybeSaved[i] = maybeSaved[i] || results[i].TeamFile == f[1];
        }
    }

    std::vector<UnsavedResults> groups;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const JournalResult& r = results[i];
        auto group = std::find_if(groups.begin(), groups.end(), [&r](const UnsavedResults& g) {
            return g.TeamFile == r.TeamFile && g.Date == r.Date;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), UnsavedResults{r.TeamFile, r.TeamName, r.Date, {}, {}});
        group->Results.push_back(r);
        group->MaybeSaved.push_back(maybeSaved[i]);
    }
    return groups;
}
