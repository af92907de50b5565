#pragma once

#include "carddata/card.h"
#include "carddata/cardlookup.h"

#include <QHash>
#include <QList>
#include <QString>

class CardDatabase;

// Finds cards by the names players type: in any case, and without the accents of a name when
// that still names one card. A name printed in several sets names its first printing, unless
// the expansion is given too.
class CardNames
{
public:
    CardNames(const QList<CardLine>& lines, CardLookup lookup);
    // Every card of the card database, found through it.
    static CardNames of(const CardDatabase& cards);

    // The card of this name (and of this expansion, when one is given), or nullptr.
    const Card* find(const QString& name, const QString& expansion = {}) const;

    // A name as it is compared: case folded, and with its accents when `accents` is true.
    static QString folded(const QString& name, bool accents = true);

private:
    // Every printing of a name (case folded), lowest id first.
    QList<qint16> printings(const QString& name) const;

    CardLookup m_lookup;
    // The first printing of each name, and the further ones of the few names printed again:
    // one small entry per card, as the first look-up reads every card.
    QHash<QString, qint16> m_firstPrinting;
    QHash<QString, QList<qint16>> m_laterPrintings;
    // The names with accents (case folded), under the same name without them.
    QHash<QString, QStringList> m_withoutAccents;
};
