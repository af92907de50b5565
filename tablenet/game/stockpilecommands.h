#pragma once

#include "tablenet/game/operationresult.h"
#include "tablenet/game/pilecard.h"
#include "tablenet/game/question.h"
#include "tablenet/link/protocol.h"

#include <QRect>

class Dealing;
class Placement;
struct TableContext;

// The Stockpile menu's commands on the player's own stockpile: draw and scrap a number of cards,
// reveal the top card of either stockpile, reshuffle, and the one mulligan of a game. Each
// command that asks offers its question; the window asks it and calls the command with the
// answer, which is checked against the stockpile as it is then.
class StockpileCommands
{
public:
    // `lowerStockpile` and `upperStockpile` are the host's and the joiner's stockpile pictures
    // on the table, in twips: a revealed card lies beside its owner's.
    StockpileCommands(const TableContext& context, Dealing& dealing, Placement& placement,
                      const QRect& lowerStockpile, const QRect& upperStockpile)
        : m_context(context), m_dealing(dealing), m_placement(placement),
          m_lowerStockpile(lowerStockpile), m_upperStockpile(upperStockpile)
    {
    }

    // How many cards to draw or scrap, as read from the answer. Below 0 does nothing; more than
    // the stockpile holds is refused (and the scrap is asked again).
    static Question drawQuestion();
    OperationResult drawCards(double number);
    static Question scrapQuestion();
    OperationResult scrapCards(double number);
    OperationResult revealTop();
    OperationResult revealOpponentsTop();
    static Question reshuffleQuestion();
    void reshuffle();
    Question mulliganQuestion() const;
    OperationResult mulligan();
    bool mulliganUsed() const { return m_mulliganUsed; }

    // The opponent reveals this player's top card, which is announced like one's own.
    void receive(const Protocol::RevealTop&);

private:
    // The top card, which the stockpile must hold, leaves it.
    PileCard takeTopCard();
    // A revealed card lies face up beside its owner's stockpile picture, announced.
    void placeBesideOwnStockpile(const PileCard& card);
    bool mulliganAllowed() const;
    OperationResult tooFew() const;

    const TableContext& m_context;
    Dealing& m_dealing;
    Placement& m_placement;
    QRect m_lowerStockpile;
    QRect m_upperStockpile;
    bool m_mulliganUsed = false;
};
