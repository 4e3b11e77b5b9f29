// The program folder at start-up: one copy of the program runs on it at a
// time, and the temporary files of a save cut short by a crash are cleared.

#include "shell/main_window.h"

#include "platform/safe_replace.h"
#include "platform/text_file.h"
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
                   "\rUse the copy that is running; this one closes without changing anything.";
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
        folderLock_->ListenForFrontRequests([this] {
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
        });
        // No other copy can be saving now: a save's temporary file is a leftover.
        textfile::RemoveStaleTemporaries(ProgramFolder);
    }
    return true;
}
