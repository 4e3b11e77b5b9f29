// The program folder at start-up: one copy of the program runs on it at a
// time, and the temporary files of a save cut short by a crash are cleared.

#include "shell/main_window.h"

#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "widgets/error_guard.h"
#include "widgets/message_box.h"

#include <QDir>

bool TForm1::TakeProgramFolder()
{
    folderLock_ = std::make_unique<ProgramFolderLock>();
    const ProgramFolderLock::Outcome outcome = folderLock_->Acquire(ProgramFolder);
    if (outcome == ProgramFolderLock::Outcome::HeldByOther) {
        const QString folder = QDir::toNativeSeparators(ProgramFolder);
        QString text;
        if (folderLock_->OtherHost().isEmpty()) {
            ProgramFolderLock::AskToComeToFront(ProgramFolder);
            text = "Korvalindesset is already running on this folder:\r" + folder +
                   "\rUse the copy that is running; this one closes without changing anything. That copy holds "
                   "the file " +
                   QDir::toNativeSeparators(folderLock_->LockPath()) + " until it ends.";
        } else {
            text = "Korvalindesset is already running on this folder, on the computer " + folderLock_->OtherHost() +
                   ":\r" + folder +
                   "\rThis copy closes without changing anything. If that copy is no longer running, delete the "
                   "file " +
                   QDir::toNativeSeparators(folderLock_->LockPath()) + " and start again.";
        }
        folderLock_.reset();
        msgbox::Show(this, "Information", text, msgbox::Icon::Information, msgbox::Ok);
        emit TerminateRequested();
        return false;
    }
    // A folder that takes no lock file takes no save either; the program
    // still runs to show the teams and their results.
    if (outcome == ProgramFolderLock::Outcome::Locked) {
        ListenForSecondCopies();
        // No other copy can be saving now: a save's temporary file is a leftover.
        textfile::RemoveStaleTemporaries(ProgramFolder);
    }
    return true;
}

// A second copy started on the folder brings this one to the front.
void TForm1::ListenForSecondCopies()
{
    folderLock_->ListenForFrontRequests([this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });
}

// Results are recorded only by the copy that holds the folder: without the
// lock a second copy could take this one's journal. The lock is tried again
// at each Start; true when it is held.
bool TForm1::HoldsProgramFolder()
{
    if (folderLock_ && folderLock_->Held())
        return true;
    if (!folderLock_)
        folderLock_ = std::make_unique<ProgramFolderLock>();
    const ProgramFolderLock::Outcome outcome = folderLock_->Acquire(ProgramFolder);
    if (outcome == ProgramFolderLock::Outcome::Locked) {
        ListenForSecondCopies();
        // What the start-up could not offer without the lock, before the run.
        Guarded(this, [this] { OfferJournalResults(); });
        return true;
    }
    const QString why = outcome == ProgramFolderLock::Outcome::HeldByOther
                            ? QStringLiteral("another copy of Korvalindesset now runs on it")
                            : folderLock_->Problem();
    msgbox::Error(this, "No results can be recorded: this copy could not lock the program folder against a second "
                        "copy.\r" +
                            QDir::toNativeSeparators(folderLock_->LockPath()) + ": " + why +
                            "\rMake room on the disk (or let the folder be written to) and press Start again.");
    return false;
}
