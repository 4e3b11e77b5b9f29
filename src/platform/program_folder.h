#pragma once
// Where the coach's files live, and how the shipped data files get there.
//
// The program folder is the one folder every data file is read from and
// written to. It is, in this order:
//   1. the folder named by the option --folder DIR (or --folder=DIR);
//   2. the folder named by the environment variable KORVALINDESSET_DIR;
//   3. the executable's own folder, when it holds the shipped data files
//      (a program folder of its own: a build, a copied folder);
//   4. for an installed program, whose shipped data lie in the data folder
//      beside its bin folder (share/korvalindesset), the per-user folder
//      ~/Korvalindesset;
//   5. otherwise the executable's folder (start-up then names what is missing).
// The build lays out the same data folder beside its bin folder. Where
// there is one, in cases 1, 2 and 4 the shipped data files are put into the
// folder at every start (SeedProgramFolder): a missing one is added, one the coach has
// never changed is refreshed when a newer one ships, and one the coach has
// changed is never touched. A manifest in the folder, ".shipped-files",
// keeps the checksum of every shipped file as it was put there.
//
// Failures throw IoError; nothing here opens a window.

#include "platform/scoped_fake.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace programfolder {

// The file that tells a folder holds the shipped data files.
inline const QString ShippedDataMarker = QStringLiteral("Standard Beeptest Script.txt");
// The checksums of the shipped files as they were put into the folder.
inline const QString ManifestName = QStringLiteral(".shipped-files");
inline const QString FolderVariable = QStringLiteral("KORVALINDESSET_DIR");
inline const QString PersonalFolderName = QStringLiteral("Korvalindesset");

// What the choice depends on. Folders end in "/" or not, as given.
struct FolderFacts {
    QString OptionFolder;        // --folder DIR; empty when not given
    QString EnvironmentFolder;   // KORVALINDESSET_DIR; empty when not set
    QString ExecutableFolder;    // the folder of the running executable
    QString InstalledDataFolder; // the data folder beside the bin folder
    QString HomeFolder;
};

struct FolderChoice {
    QString Folder;        // the program folder, absolute, ending in "/"
    QString ShippedFolder; // where to take the shipped files from, ending in
                           // "/"; empty when the folder is not to be filled
};

FolderChoice ChooseProgramFolder(const FolderFacts& facts);

// The folder of --folder DIR or --folder=DIR in the program's arguments
// (the first is the program itself); empty when not given.
QString OptionFolder(const QStringList& arguments);

// The facts of this process: its arguments, its environment, the folder of
// its executable and the home folder.
FolderFacts CurrentFacts();

// The program folder of this process; while a FolderFake is installed, its
// folder, unfilled.
FolderChoice CurrentChoice();

// A program folder for tests, in place while it lives.
struct FolderFake : ScopedFake<FolderFake> {
    explicit FolderFake(QString folder) : Folder(std::move(folder)) {}
    QString Folder;
};

// What SeedProgramFolder did, by file name.
struct SeedOutcome {
    QStringList Added;     // missing, put there
    QStringList Refreshed; // unchanged by the coach, replaced by a newer one
    QStringList Kept;      // changed by the coach (or of unknown origin), left alone
};

// Makes folder if need be and puts the shipped files of shippedFolder (every
// regular file in it) there by the rules above, each through a temporary
// file renamed into place; then rewrites the manifest the same way. Throws
// IoError when the folder cannot be made or a file cannot be written.
SeedOutcome SeedProgramFolder(const QString& shippedFolder, const QString& folder);

} // namespace programfolder
