/*
 * Builds this side's opening. Cards marked to begin in play go straight onto the table through
 * Placement, and the rest form the stockpile, which is shuffled before the first hand is dealt
 * from it. The stockpile is replaced wholesale, the hand and scrapheap are cleared, and
 * pilesChanged tells the windows.
 */
#include "tablenet/game/dealing.h"

#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlookup.h"
#include "carddata/shuffle.h"
#include "tablenet/game/placement.h"
#include "tablenet/game/tablecontext.h"
#include "tablenet/game/tablegeometry.h"

namespace {

constexpr int firstHand = 5;
constexpr int shufflePasses = 8;

} // namespace

QList<qint16> Dealing::unknownCardIds(const Deck& deck, const CardDatabase& cards)
{
    return ::unknownCardIds(deck.entries, [&cards](qint16 id) { return cards.card(id); });
}

bool Dealing::initialize(const Deck& deck, const QRect& ownStockpile)
{
    // Checked before any state is cleared, so a refused deck leaves the previous piles untouched.
    if (!unknownCardIds(deck, m_context.cards).isEmpty())
        return false;

    GameState& state = m_context.state;
    state.clearHandAndScrapheap();
    int dealt = 0;

    QList<PileCard> pile;
    for (const DeckEntry& entry : deck.entries) {
        const Card* card = m_context.cards.card(entry.id);
        if (card->has(CardFlag::BeginInPlay)) {
            m_context.announce(
                QStringLiteral("Dropped %1 to table from deck.").arg(entry.name.trimmed()));
            for (int copy = 0; copy < entry.count; ++copy) {
                // dealt counts across all entries, so the copies of a later in-play entry continue
                // the same row.
                const QPoint spot = TableGeometry::openingRowSpot(ownStockpile, dealt++);
                m_placement.placeCard(state.myindex(), spot.x(), spot.y(), entry.id, 0);
            }
        } else {
            PileCard pileCard;
            pileCard.id = entry.id;
            pileCard.name = AnsiText::fitted(entry.name, PileCard::nameWidth);
            for (int copy = 0; copy < entry.count; ++copy)
                pile.append(pileCard);
        }
    }
    state.setStockpile(pile);
    shuffle_deck();
    // Drawn without telling the peer (rep 0); a stockpile under five cards makes drawcards return
    // -1 and leaves the hand empty, and initialize still returns true.
    drawcards(firstHand, 0);
    emit m_context.events.pilesChanged();
    return true;
}

void Dealing::shuffle_deck()
{
    QList<PileCard> pile = m_context.state.stockpile();
    shuffleInPasses(pile, shufflePasses, m_context.random);
    m_context.state.setStockpile(pile);
}

int Dealing::drawcards(int num, int rep)
{
    // Zero passes and draws nothing; the check keeps drawToHand within its precondition.
    if (num < 0 || m_context.state.stockcount() < num)
        return -1;
    m_context.state.drawToHand(num);
    emit m_context.events.pilesChanged();
    if (rep)
        m_context.tell(QStringLiteral("Draws %1 cards.").arg(num));
    return 0;
}
