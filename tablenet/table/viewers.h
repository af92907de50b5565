#pragma once

#include "tablenet/connection/protocol.h"

struct TableContext;

// Looking into the piles the table keeps face down: the requests for the opponent's stockpile,
// hand and status, and this side's answers to the same requests from the opponent.
class Viewers
{
public:
    explicit Viewers(const TableContext& context) : m_context(context) {}

    // "View Opponent Status"; refused when playing alone.
    void requestStatus();

    // The opponent's requests, answered at once and never beyond this side's piles.
    void receive(const Protocol::StockRequest& request);
    void receive(const Protocol::StatusRequest&);
    void receive(const Protocol::HandRequest&);
    // The opponent closed its viewer of this side's stockpile: the top cards take the order it
    // names. Whatever the names say, the stockpile stays the same cards: each card is placed
    // once, names matching no card left over keep their place for the cards nobody named, in
    // their old order, and names beyond the stockpile are dropped.
    void receive(const Protocol::StockOrder& order);

private:
    // Playing alone there is nobody to ask; says so and answers false.
    bool haveOpponent() const;

    const TableContext& m_context;
};
