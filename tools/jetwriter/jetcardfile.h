#pragma once

#include "carddata/card.h"
#include "tools/jetwriter/jetwriter.h"

#include <QList>
#include <QString>

// A card set as the tables of a Jet card database, with the column types Access gives them:
// numbers as Integer, flags as Yes/No, the card text as Memo and the rest as Text.
namespace JetCardFile {

QList<JetWriter::Table> tables(const QList<Card>& cards);
bool write(const QString& path, const QList<Card>& cards, QString* error);
bool write(const QString& path, const QList<Card>& cards, QString* error,
           const JetWriter::Format& format);

} // namespace JetCardFile
