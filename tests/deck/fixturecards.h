#pragma once

#include "carddata/ansitext.h"
#include "carddata/card.h"
#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QHash>
#include <QList>

#include <initializer_list>
#include <utility>

// The cards a test makes up, found by id as the deck tools find cards in the card table.
class FixtureCards
{
public:
    explicit FixtureCards(const QList<Card>& cards)
    {
        for (const Card& card : cards)
            m_byId.insert(card.id, card);
    }

    const Card* find(qint16 id) const
    {
        const auto found = m_byId.constFind(id);
        return found == m_byId.constEnd() ? nullptr : &*found;
    }

    CardLookup lookup() const
    {
        return [this](qint16 id) { return find(id); };
    }

    QList<Card> cards() const { return m_byId.values(); }

    // Entries as a deck file holds them: names padded to 40 characters.
    QList<DeckEntry> deckOf(std::initializer_list<std::pair<int, int>> idsAndCounts) const
    {
        QList<DeckEntry> entries;
        for (const auto& [id, count] : idsAndCounts) {
            const Card* card = find(qint16(id));
            const QString name = card ? card->name : QStringLiteral("Lost Card");
            entries.append(DeckEntry{qint16(id), qint16(count), AnsiText::fitted(name, 40)});
        }
        return entries;
    }

private:
    QHash<qint16, Card> m_byId;
};
