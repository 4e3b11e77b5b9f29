#include "platform/program_folder.h"

#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/safe_replace.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#ifndef KV_DATA_FROM_BIN
#define KV_DATA_FROM_BIN "../share/korvalindesset"
#endif

namespace programfolder {

namespace {

// A coach's file is a few megabytes at most; a larger one is not ours.
constexpr qint64 MaxComparedBytes = 256LL * 1024 * 1024;

// The folder of the running executable, ending in "/".
QString ExecutableFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString AsFolder(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

bool HoldsShippedData(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(AsFolder(folder) + ShippedDataMarker).isFile();
}

std::string Local(const QString& path)
{
    return QDir::toNativeSeparators(path).toLocal8Bit().toStdString();
}

QByteArray Checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

using Manifest = QMap<QString, QByteArray>; // file name -> checksum

// "<checksum> <name>" lines; anything else is skipped, so a damaged
// manifest only makes more files count as the coach's own.
Manifest ReadManifest(const QString& path)
{
    Manifest manifest;
    QByteArray text;
    try {
        text = filecheck::ReadRegularFile(path, filecheck::MaxTextFileBytes);
    } catch (const IoError&) {
        return manifest;
    }
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space != 64)
            continue;
        const QByteArray sum = line.left(space);
        const QString name = QString::fromUtf8(line.mid(space + 1)).trimmed();
        if (!name.isEmpty() && QByteArray::fromHex(sum).toHex() == sum)
            manifest.insert(name, sum);
    }
    return manifest;
}

std::string ManifestText(const Manifest& manifest)
{
    std::string text;
    for (auto it = manifest.cbegin(); it != manifest.cend(); ++it)
        text += it.value().toStdString() + " " + it.key().toUtf8().toStdString() + "\n";
    return text;
}

QByteArray ReadShipped(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError("File not found", Local(path));
    return file.readAll();
}

// A plain file name: nothing a damaged manifest names outside the folder.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\');
}

// The files other than scripts that an older version put into the folder
// (those the manifest names): one the coach never changed (its checksum is
// the one recorded, or the shipped file's now) is removed, the shipped one
// being read in its place; a changed one is the coach's and stays. Either
// way the manifest forgets it, so this happens once.
void TidyOlderFiles(const QString& target, const QDir& shipped, Manifest& manifest, SeedOutcome& outcome)
{
    // The shipped file's checksum, read only where the recorded one differs.
    const auto shippedSum = [&shipped](const QString& name) {
        const QString path = shipped.filePath(name);
        try {
            return Checksum(ReadShipped(path));
        } catch (const IoError&) {
            return QByteArray(); // none to compare with: the file counts as changed
        }
    };
    for (auto it = manifest.begin(); it != manifest.end();) {
        const QString name = it.key();
        if (IsCopiedToCoach(name)) {
            ++it;
            continue;
        }
        const QString path = target + name;
        const QFileInfo info(path);
        if (IsPlainName(name) && (info.exists() || info.isSymLink())) {
            QByteArray present;
            try {
                present = Checksum(filecheck::ReadRegularFile(path, MaxComparedBytes));
            } catch (const IoError&) {
            }
            const bool unchanged = !present.isEmpty() && (present == it.value() || present == shippedSum(name));
            if (unchanged) {
                // One that cannot be removed now is the shipped file as it
                // was: it does no harm and is tried again at the next start.
                if (!QFile::remove(path)) {
                    ++it;
                    continue;
                }
                outcome.Removed << name;
            } else {
                outcome.Kept << name;
            }
        }
        it = manifest.erase(it);
    }
}

} // namespace

FolderChoice ChooseProgramFolder(const FolderFacts& facts)
{
    const QString executable = AsFolder(facts.ExecutableFolder);
    // Only the data folder holds nothing but shipped files; the executable's
    // folder may hold anything.
    const QString shipped =
        HoldsShippedData(facts.InstalledDataFolder) ? AsFolder(facts.InstalledDataFolder) : QString();

    auto chosen = [&shipped](const QString& folder) {
        const QString path = AsFolder(folder);
        return FolderChoice{path, path == shipped ? QString() : shipped};
    };
    if (!facts.OptionFolder.isEmpty())
        return chosen(facts.OptionFolder);
    if (!facts.EnvironmentFolder.isEmpty())
        return chosen(facts.EnvironmentFolder);
    if (HoldsShippedData(executable))
        return FolderChoice{executable, QString()};
    if (!shipped.isEmpty() && !facts.HomeFolder.isEmpty())
        return chosen(AsFolder(facts.HomeFolder) + PersonalFolderName);
    return FolderChoice{executable, QString()};
}

QString OptionFolder(const QStringList& arguments)
{
    const QString option = QStringLiteral("--folder");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + '='))
            return arguments[i].mid(option.size() + 1);
    }
    return QString();
}

FolderFacts CurrentFacts()
{
    FolderFacts facts;
    if (QCoreApplication::instance())
        facts.OptionFolder = OptionFolder(QCoreApplication::arguments());
    facts.EnvironmentFolder = qEnvironmentVariable(FolderVariable.toLatin1().constData());
    facts.ExecutableFolder = ExecutableFolder();
    facts.InstalledDataFolder = facts.ExecutableFolder + QStringLiteral(KV_DATA_FROM_BIN);
    facts.HomeFolder = QDir::homePath();
    return facts;
}

FolderChoice CurrentChoice()
{
    if (const FolderFake* fake = FolderFake::Installed())
        return FolderChoice{AsFolder(fake->Folder),
                            fake->ShippedFolder.isEmpty() ? QString() : AsFolder(fake->ShippedFolder)};
    return ChooseProgramFolder(CurrentFacts());
}

bool IsCopiedToCoach(const QString& name)
{
    return name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) &&
           name.contains(QLatin1String("script"), Qt::CaseInsensitive);
}

SeedOutcome SeedProgramFolder(const QString& shippedFolder, const QString& folder)
{
    SeedOutcome outcome;
    const QString target = AsFolder(folder);
    if (!QDir().mkpath(target))
        throw IoError("Access denied", Local(target));
    const QString manifestPath = target + ManifestName;
    Manifest manifest = ReadManifest(manifestPath);
    const Manifest before = manifest;

    const QDir shipped(shippedFolder);
    for (const QString& name : shipped.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (name == ManifestName || !IsCopiedToCoach(name))
            continue;
        const QByteArray bytes = ReadShipped(shipped.filePath(name));
        const QByteArray sum = Checksum(bytes);
        const QString path = target + name;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            textfile::SafeReplace(path, bytes.toStdString());
            manifest.insert(name, sum);
            outcome.Added << name;
            continue;
        }
        QByteArray present;
        try {
            present = Checksum(filecheck::ReadRegularFile(path, MaxComparedBytes));
        } catch (const IoError&) {
            outcome.Kept << name; // not a file of ours any more
            continue;
        }
        if (present == sum) {
            manifest.insert(name, sum);
        } else if (manifest.value(name) == present) {
            textfile::SafeReplace(path, bytes.toStdString());
            manifest.insert(name, sum);
            outcome.Refreshed << name;
        } else {
            outcome.Kept << name;
        }
    }
    TidyOlderFiles(target, shipped, manifest, outcome);
    if (manifest != before || !QFileInfo::exists(manifestPath))
        textfile::SafeReplace(manifestPath, ManifestText(manifest));
    return outcome;
}

DataFiles::DataFiles(QString programFolder, QString shippedFolder)
    : folder_(std::move(programFolder)), shipped_(std::move(shippedFolder))
{
    if (shipped_.isEmpty())
        return;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        coachNames_.insert(name.toLower(), name);
}

QString DataFiles::FolderOf(const QString& name) const
{
    if (shipped_.isEmpty() || coachNames_.contains(name.toLower()))
        return folder_;
    return shipped_;
}

QString DataFiles::Path(const QString& name) const
{
    if (shipped_.isEmpty())
        return folder_ + name;
    const auto coach = coachNames_.constFind(name.toLower());
    return coach != coachNames_.cend() ? folder_ + *coach : shipped_ + name;
}

QStringList DataFiles::Folders() const
{
    return shipped_.isEmpty() ? QStringList{folder_} : QStringList{folder_, shipped_};
}

} // namespace programfolder
