/*
 * Fills OsFacts for the diagnostic log, choosing the branch when the program is built. Windows
 * builds take the version from Qt and the folders from SystemRoot; other builds split the kernel
 * version on dots and use fixed folders.
 */
#include "platform/os_facts.h"

#include <QDir>
#include <QOperatingSystemVersion>
#include <QStringList>
#include <QSysInfo>

namespace environment {

OsFacts QueryOs()
{
    OsFacts facts;
#ifdef Q_OS_WIN
    const auto version = QOperatingSystemVersion::current();
    facts.Family = OsFamily::WinNT;
    facts.Major = version.majorVersion();
    facts.Minor = version.minorVersion();
    facts.OsFolder = QDir::toNativeSeparators(qEnvironmentVariable("SystemRoot")).toStdString();
    facts.SystemFolder = facts.OsFolder + "\\System32";
#else
    facts.Family = OsFamily::Other;
    const QStringList parts = QSysInfo::kernelVersion().split('.');
    // A missing or non-numeric part reads as 0, since value() gives an empty string and toInt
    // gives 0 for it.
    facts.Major = parts.value(0).toInt();
    facts.Minor = parts.value(1).toInt();
    facts.OsFolder = "/";
    facts.SystemFolder = "/usr/bin";
#endif
    return facts;
}

} // namespace environment
