/*
 * Expands a deck into one entry per copy and keeps two orders: the deck order it was built from
 * and the latest shuffled order, which lines and clipboardText read.
 */
#include "deck/model/sampledraw.h"

#include "carddata/shuffle.h"

#include <QStringList>

QList<DeckEntry> SampleDraw::flatCopies(const QList<DeckEntry>& entries)
{
    qsizetype total = 0;
    for (const DeckEntry& entry : entries)
        total += qMax<qsizetype>(0, entry.count);
    QList<DeckEntry> copies;
    copies.reserve(total);
    for (const DeckEntry& entry : entries) {
        for (int i = 0; i < entry.count; ++i)
            copies.append(entry);
    }
    return copies;
}

SampleDraw::SampleDraw(const QList<DeckEntry>& entries)
    : m_deckOrder(flatCopies(entries)), m_order(m_deckOrder)
{
}

void SampleDraw::shuffle(RandomSource& random)
{
    // Resetting first makes each shuffle independent of the previous one.
    m_order = m_deckOrder;
    shuffleInPasses(m_order, passes, random);
}

QStringList SampleDraw::lines() const
{
    QStringList result;
    result.reserve(m_order.size());
    for (const DeckEntry& copy : m_order)
        result.append(copy.name);
    return result;
}

QString SampleDraw::clipboardText() const
{
    QString text;
    for (qsizetype i = 0; i < m_order.size(); ++i)
        text += QString::number(i + 1) + QStringLiteral(" - ") + m_order[i].name +
                QStringLiteral("\r\n");
    return text;
}
