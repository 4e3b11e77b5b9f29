#pragma once
// What the fuzz targets share: each input becomes a file in a private
// temporary folder, read by the program's own readers, so the file gate and
// the line splitting are fuzzed with the reader behind them.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// The application object Qt's file and text classes expect, made once.
inline void EnsureCoreApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QCoreApplication app(argc, argv);
}

// A folder that lives as long as the fuzzing process.
inline const QString& Folder()
{
    static const QString folder = [] {
        const QString path = QDir::tempPath() + "/kv-fuzz-" + QString::number(QCoreApplication::applicationPid()) + "/";
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// Writes the input to Folder() + name and returns the full path.
inline QString WriteInput(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = Folder() + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace fuzzsupport
