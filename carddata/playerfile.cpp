#include "carddata/playerfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace PlayerFile {

namespace {

QString systemError()
{
    return qt_error_string(errno);
}

bool syncToDisk(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

// One step that replaces any file of that name, so the target is never missing.
bool renameOver(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

} // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered, so that a write the disk refuses fails here, with the system's reason. Behind
    // a buffer the reason is lost, and QSaveFile::commit() of Qt 6.4 puts a cut file in place
    // after a flush that failed. Without commit() the temporary file is discarded.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            *error = file.errorString();
            return false;
        }
        written += step;
    }
    // commit() syncs too but ignores a failure, and some file systems only report a full disk
    // here.
    if (::fsync(file.handle()) != 0) {
        *error = systemError();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString createBeside(const QString& target, QString* error)
{
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        *error = file.errorString();
        return QString();
    }
    // A temporary file is private to its owner; the finished one is read like any other.
    file.setPermissions(QFileInfo::exists(target)
                            ? QFile::permissions(target)
                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return file.fileName();
}

bool replace(const QString& built, const QString& target, QString* error)
{
    if (syncToDisk(built, error) && renameOver(built, target, error))
        return true;
    QFile::remove(built);
    return false;
}

} // namespace PlayerFile
