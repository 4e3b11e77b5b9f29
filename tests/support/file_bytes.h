#pragma once
// A file's bytes written or read whole, for tests that lay out files
// outside a program folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Writes bytes as the whole file at path; fails the calling test when the
// file cannot be written.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The whole file at path, or "<missing>" when it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
