#include "deck/model/cardnames.h"

#include <algorithm>
#include <utility>

CardNames::CardNames(const QList<CardLine>& lines, CardLookup lookup) : m_lookup(std::move(lookup))
{
    for (const CardLine& line : lines) {
        const QString name = folded(line.name);
        QList<qint16>& ids = m_printings[name];
        ids.insert(std::lower_bound(ids.begin(), ids.end(), line.id), line.id);
        QStringList& names = m_withoutAccents[folded(line.name, false)];
        if (!names.contains(name))
            names.append(name);
    }
}

QString CardNames::folded(const QString& name, bool accents)
{
    const QString trimmed = name.simplified().toCaseFolded();
    if (accents)
        return trimmed;
    QString bare;
    for (const QChar c : trimmed.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare;
}

const Card* CardNames::find(const QString& name, const QString& expansion) const
{
    QList<qint16> ids = m_printings.value(folded(name));
    if (ids.isEmpty()) {
        const QStringList names = m_withoutAccents.value(folded(name, false));
        if (names.size() == 1)
            ids = m_printings.value(names.front());
    }
    for (qint16 id : std::as_const(ids)) {
        const Card* card = m_lookup(id);
        if (card &&
            (expansion.isEmpty() || folded(card->expansion, false) == folded(expansion, false)))
            return card;
    }
    return nullptr;
}
