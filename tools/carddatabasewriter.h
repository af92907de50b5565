#pragma once

#include "carddata/card.h"

#include <QList>
#include <QString>

// Writes an SQLite card database with the table "ironvale2", its "Id" index and the four lookup
// tables. The file is written under a temporary name and moved into place when complete.
bool writeCardDatabase(const QString& path, const QList<Card>& cards, QString* error);
