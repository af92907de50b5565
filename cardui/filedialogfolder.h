#pragma once

#include <QString>

// Where a file dialog opens: the folder a file was last chosen in, at first the user's documents,
// and home where there are none. The program's own folder is no place for the user's files.
namespace FileDialogFolder {

QString start();
// Keeps the folder of a chosen file for the next dialog; returns the choice as it came, empty
// when the dialog was cancelled.
QString remember(const QString& chosen);

} // namespace FileDialogFolder
