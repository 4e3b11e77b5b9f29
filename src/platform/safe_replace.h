#pragma once
// Replacing a file whole, so that a crash or a full disk never leaves it
// half written: the new content goes to a temporary file beside it, which
// then takes its place in one rename. Every failure throws IoError.

#include <QString>
#include <string>
#include <vector>

namespace textfile {

// Writes content to a temporary file in the same folder, flushes it to disk
// and renames it over path, then syncs the folder so the rename itself is on
// the disk. Until the rename the old file is untouched; a failure throws
// IoError and leaves the old file as it was. A file whose name stands on
// disk in Windows-1252 bytes keeps those bytes.
void SafeReplace(const QString& path, const std::string& content);

// Like SafeReplace, but the file gets a new name: it is renamed first (one
// step, so a crash leaves it under one name or the other, never both) and
// then replaced; a failed replacement renames it back. Refuses (IoError)
// when newPath names another existing file.
void SafeReplaceRenamed(const QString& oldPath, const QString& newPath, const std::string& content);

// Removes the temporary files a replacement cut short by a crash left in
// folder: only names made by SafeReplace, ending in ".kv-save-" and six
// letters or digits ("TigersPlayers.txt.kv-save-aB3xYz"), a pattern no
// person types. A coach's own file ("SquadPlayers.txt.Backup",
// "notes.txt.v2bkup") is never touched, nor a leftover of an older version
// (a bare ".aB3xYz"), which cannot be told from one. Returns the names
// removed; one that cannot be removed is left.
std::vector<QString> RemoveStaleTemporaries(const QString& folder);

} // namespace textfile
