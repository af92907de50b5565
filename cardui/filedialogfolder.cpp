/*
 * Stores the folder of the last chosen file in QSettings and picks a dialog's start folder from
 * it, falling back to documents and then to home.
 */
#include "cardui/filedialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString lastFolderKey = QStringLiteral("fileDialogs/lastFolder");

} // namespace

QString FileDialogFolder::start()
{
    const QString last = QSettings().value(lastFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString FileDialogFolder::remember(const QString& chosen)
{
    if (!chosen.isEmpty())
        QSettings().setValue(lastFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}
