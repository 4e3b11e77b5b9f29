#pragma once
// Where the coach's files live, and where the shipped data files are read
// from.
//
// The program folder is the one folder the coach's files are read from and
// written to. It is, in this order:
//   1. the folder named by the option --folder DIR (or --folder=DIR);
//   2. the folder named by the environment variable KORVALINDESSET_DIR;
//   3. the executable's own folder, when it holds the shipped data files
//      (a program folder of its own: a build, a copied folder);
//   4. for an installed program, whose shipped data lie in the data folder
//      beside its bin folder (share/korvalindesset), the per-user folder
//      ~/Korvalindesset;
//   5. otherwise the executable's folder (start-up then names what is missing).
// The build lays out the same data folder beside its bin folder. Where there
// is one, in cases 1, 2 and 4 the program reads the shipped sounds, pictures,
// clips and documents from it (DataFiles), a file of the same name in the
// program folder taking their place; only the shipped scripts are copied
// into the program folder (SeedProgramFolder), so the coach can copy and edit
// them. A manifest in the folder, ".shipped-files", keeps the checksum of
// every shipped file as it was put there: a script the coach never changed
// is refreshed when a newer one ships, and the other shipped files an older
// version put there are removed once, unless the coach changed them.
//
// Failures throw IoError; nothing here opens a window.

#include "platform/scoped_fake.h"

#include <QHash>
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
    QString ShippedFolder; // the data folder the shipped files are read
                           // from, ending in "/"; empty when the program
                           // folder itself holds them
};

FolderChoice ChooseProgramFolder(const FolderFacts& facts);

// The folder of --folder DIR or --folder=DIR in the program's arguments
// (the first is the program itself); empty when not given.
QString OptionFolder(const QStringList& arguments);

// The facts of this process: its arguments, its environment, the folder of
// its executable and the home folder.
FolderFacts CurrentFacts();

// The program folder of this process; while a FolderFake is installed, its
// folders.
FolderChoice CurrentChoice();

// A program folder for tests, in place while it lives; with a shipped
// folder, the program reads its shipped files from there, as installed.
struct FolderFake : ScopedFake<FolderFake> {
    explicit FolderFake(QString folder, QString shippedFolder = QString())
        : Folder(std::move(folder)), ShippedFolder(std::move(shippedFolder))
    {
    }
    QString Folder;
    QString ShippedFolder;
};

// The shipped files copied into the coach's folder: the scripts (a ".txt"
// file whose name holds "Script", in any case, as the script list takes them).
bool IsCopiedToCoach(const QString& name);

// What SeedProgramFolder did, by file name.
struct SeedOutcome {
    QStringList Added;     // missing, put there
    QStringList Refreshed; // unchanged by the coach, replaced by a newer one
    QStringList Kept;      // changed by the coach (or of unknown origin), left alone
    QStringList Removed;   // put there by an older version, never changed: the
                           // shipped one is read in its place
};

// Makes folder if need be and puts the shipped scripts of shippedFolder
// there by the rules above, each through a temporary file renamed into place;
// removes the other shipped files an older version put there that the coach
// never changed; then rewrites the manifest the same way. Throws IoError when
// the folder cannot be made or a file cannot be written.
SeedOutcome SeedProgramFolder(const QString& shippedFolder, const QString& folder);

// Where each data file is read from: the program folder when a file of that
// name (in any case) stood there when this was made, else the shipped folder.
// Without a shipped folder every file is the program folder's.
class DataFiles {
public:
    DataFiles() = default;
    DataFiles(QString programFolder, QString shippedFolder);

    // The folder name is taken from, ending in "/".
    QString FolderOf(const QString& name) const;
    // The full path of name (as the program folder spells it, there).
    QString Path(const QString& name) const;
    // The folders looked in, the program folder first.
    QStringList Folders() const;

private:
    QString folder_;
    QString shipped_;
    QHash<QString, QString> coachNames_; // lower case -> as spelled there
};

} // namespace programfolder
