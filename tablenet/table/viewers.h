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

private:
    // Playing alone there is nobody to ask; says so and answers false.
    bool haveOpponent() const;

    const TableContext& m_context;
};
