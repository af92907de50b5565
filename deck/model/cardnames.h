#pragma once

#include "carddata/card.h"
#include "carddata/cardlookup.h"

#include <QHash>
#include <QList>
#include <QString>

// Finds cards by the names players type: in any case, and without the accents of a name when
// that still names one card. A name printed in several sets names its first printing, unless
// the expansion is given too.
class CardNames
{
public:
    CardNames(const QList<CardLine>& lines, CardLookup lookup);

    // The card of this name (and of this expansion, when one is given), or nullptr.
    const Card* find(const QString& name, const QString& expansion = {}) const;

    // A name as it is compared: case folded, and with its accents when `accents` is true.
    static QString folded(const QString& name, bool accents = true);

private:
    CardLookup m_lookup;
    // Every printing of a name, lowest id first.
    QHash<QString, QList<qint16>> m_printings;
    // The names (case folded) that each name without accents stands for.
    QHash<QString, QStringList> m_withoutAccents;
};
