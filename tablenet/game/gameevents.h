#pragma once

#include "tablenet/link/protocol.h"

#include <QObject>
#include <QRect>
#include <QStringList>

// What the operations of a game tell the world: the messages the peer must hear, and which part
// of the state changed so the windows can show it.
class GameEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A message for the peer; never emitted in solo mode.
    void messageReady(const Protocol::Message& message);
    void pilesChanged();
    void tableChanged();
    // Only this part of the table changed, in twips: one card came to the front.
    void tableAreaChanged(const QRect& twips);
    // One card moved; `from` is where its picture lay, in twips.
    void cardMoved(int slot, const QRect& from);
    void turnChanged();
    // The turn record stepped to another phase, maybe of another turn.
    void phaseChanged();
    // The opponent's name arrived.
    void opponentNamed();
    // The host learnt the joiner's name: the coin toss decides who goes first.
    void coinTossWanted();
    // The opponent ended the game; said once, however often the peer repeats it.
    void opponentEnded();
    // This side's opening cards are dealt.
    void dealt();
    // The opponent's answers to this side's requests, for windows to show.
    void opponentStockpileListed(const QStringList& names, bool whole);
    void opponentHandListed(const QStringList& names);
    void opponentStatusArrived(int stockCount, int handCount, const QStringList& scrapheap);
};
