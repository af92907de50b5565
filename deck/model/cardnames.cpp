/*
 * Indexes card lines by folded name so that typed names find cards. Each name keeps its lowest id
 * as its first printing and its other ids in ascending order, and names with non-ASCII characters
 * are also filed under their accentless form. find tries the exact folded name first, then the
 * accentless form when that stands for exactly one name. It returns the first printing, lowest id
 * first, that the lookup gives and whose expansion matches when one is asked for.
 */
#include "deck/model/cardnames.h"

#include "carddata/carddatabase.h"

#include <algorithm>
#include <utility>

namespace {

bool hasOnlyAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

CardNames::CardNames(const QList<CardLine>& lines, CardLookup lookup) : m_lookup(std::move(lookup))
{
    m_firstPrinting.reserve(lines.size());
    for (const CardLine& line : lines) {
        const QString name = folded(line.name);
        const auto first = m_firstPrinting.find(name);
        if (first == m_firstPrinting.end()) {
            m_firstPrinting.insert(name, line.id);
            // Only names with non-ASCII characters can have accents to drop, so only they are
            // filed here.
            if (!hasOnlyAscii(name))
                m_withoutAccents[folded(name, false)].append(name);
            continue;
        }
        // The lowest id comes first, whatever order the table gives.
        QList<qint16>& later = m_laterPrintings[name];
        // For example, ids 7 and then 3 under one name make 3 the first printing and store 7 as
        // later; a further 5 gives later printings [5, 7].
        later.append(std::max(*first, line.id));
        *first = std::min(*first, line.id);
        std::sort(later.begin(), later.end());
    }
}

CardNames CardNames::of(const CardDatabase& cards)
{
    return CardNames(cards.queryLines(QStringLiteral("select * from ironvale2")),
                     [&cards](qint16 id) { return cards.card(id); });
}

QString CardNames::folded(const QString& name, bool accents)
{
    // For example, "Éclair" folds to "éclair". Without accents, NFD splits é into e and a
    // combining acute, which is a non-spacing mark and is dropped, leaving "eclair".
    const QString trimmed = name.trimmed().toCaseFolded();
    if (accents || hasOnlyAscii(trimmed))
        return trimmed;
    QString bare;
    for (const QChar c : trimmed.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare;
}

QList<qint16> CardNames::printings(const QString& name) const
{
    const auto first = m_firstPrinting.constFind(name);
    if (first == m_firstPrinting.cend())
        return {};
    return QList<qint16>{*first} + m_laterPrintings.value(name);
}

const Card* CardNames::find(const QString& name, const QString& expansion) const
{
    // Blanks doubled in typing are single in every name.
    QList<qint16> ids = printings(folded(name.simplified()));
    if (ids.isEmpty()) {
        // Typed without its accents (or with accents the name has not): the one name it
        // stands for.
        const QString bare = folded(name.simplified(), false);
        QStringList names = m_withoutAccents.value(bare);
        // A typed name that is itself a stored accentless name also counts. So if both "eclair"
        // and "éclair" exist, "eclair" names two cards and the fallback finds none.
        if (m_firstPrinting.contains(bare))
            names.append(bare);
        if (names.size() == 1)
            ids = printings(names.front());
    }
    // Printings whose id the lookup does not give are skipped; the expansion is compared without
    // case or accents.
    for (qint16 id : std::as_const(ids)) {
        const Card* card = m_lookup(id);
        if (card &&
            (expansion.isEmpty() || folded(card->expansion, false) == folded(expansion, false)))
            return card;
    }
    return nullptr;
}
