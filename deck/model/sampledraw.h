#pragma once

#include "carddata/deckfile.h"

#include <QList>
#include <QString>

class RandomSource;

// A deck shuffled the way a game would shuffle it, one copy per line, so the player can see what
// an opening draw looks like. Every shuffle starts again from deck order.
class SampleDraw
{
public:
    // Two passes, not the eight of the game table: this is a look, not a game.
    static constexpr int passes = 2;

    // Every copy of every entry, in deck order.
    static QList<DeckEntry> flatCopies(const QList<DeckEntry>& entries);

    explicit SampleDraw(const QList<DeckEntry>& entries);

    // Reshuffles from deck order; the source is reseeded first.
    void shuffle(RandomSource& random);
    const QList<DeckEntry>& order() const { return m_order; }

    // Each copy's stored 40-character name, in the drawn order, as the list shows it.
    QStringList lines() const;
    // The list numbered from 1, "1 - " and the name, each line ended by a carriage return and
    // line feed.
    QString clipboardText() const;

private:
    QList<DeckEntry> m_deckOrder;
    QList<DeckEntry> m_order;
};
