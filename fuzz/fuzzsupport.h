#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by the fuzz targets: the application object Qt's SQL drivers and timers need, a file
// that holds the current input for readers that take a path, and a failed property, which ends
// the run as a crash so libFuzzer keeps the input.
namespace FuzzSupport {

inline void startApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

[[noreturn]] inline void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "property failed: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

// A file of the run's own folder, which is removed when the run ends.
inline QString filePath(const QString& name)
{
    static QTemporaryDir folder;
    return folder.filePath(name);
}

// The current input, written to the file `name` of the run's folder; returns its path.
inline QString inputFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = filePath(name);
    if (!writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        fail("the input is written", path);
    return path;
}

} // namespace FuzzSupport
