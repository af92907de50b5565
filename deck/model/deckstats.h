#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>

// The statistics of a deck: its copies counted by kind, worked out once from the entries and
// the card table. An entry whose card the table does not hold is counted nowhere.
class DeckStats
{
public:
    static constexpr int counterCount = 13;

    // The caption beside each counter, in counter order: "Fast 'Mechs" first, "Unique Cards"
    // last.
    static QString caption(int counter);

    static DeckStats count(const QList<DeckEntry>& entries, const CardLookup& lookup);

    int counter(int index) const { return m_counters.at(size_t(index)); }

    // For the picture: copies by printed cost (cards without a cost left out), and copies by
    // main type, every type of the deck included.
    const QMap<int, int>& copiesByCost() const { return m_byCost; }
    const QMap<QString, int>& copiesByType() const { return m_byType; }

private:
    std::array<int, counterCount> m_counters{};
    QMap<int, int> m_byCost;
    QMap<QString, int> m_byType;
};
