#pragma once

#include "tablenet/game/operationresult.h"
#include "tablenet/game/pilecard.h"
#include "tablenet/game/question.h"
#include "tablenet/game/stockpileview.h"
#include "tablenet/link/protocol.h"

#include <QList>
#include <QStringList>

#include <optional>

struct TableContext;

// A viewing as both chat panes bracket it: a line before its window opens and one after it
// closes. The peer is sometimes told other words than the player reads.
struct Viewing
{
    QString opening;
    QString openingSent;
    QString closing;
    QString closingSent;
};

// A look into the player's own stockpile: how many top cards, and how it is announced.
struct OwnViewing
{
    int count = 0;
    Viewing viewing;
};

// Looking into the piles the table keeps face down: the own stockpile, the requests for the
// opponent's stockpile, hand and status with their answers, and this side's answers to the same
// requests from the opponent.
class Viewers
{
public:
    explicit Viewers(const TableContext& context) : m_context(context) {}

    // The own stockpile, whole or its top cards. How many top cards is asked first; a number
    // below 1 is refused, and `viewing` is filled only when the viewing goes ahead.
    OwnViewing viewEntireStockpile() const;
    static Question viewTopQuestion();
    OperationResult viewTopOfStockpile(double number, OwnViewing& viewing) const;
    StockpileView stockpileView(int count) const { return StockpileView(m_context, count); }

    // Each writes its line and tells the peer, unless playing alone.
    void open(const Viewing& viewing) const;
    void close(const Viewing& viewing) const;

    // Requests to the opponent, refused when playing alone. The answers arrive as events. How
    // many top cards is asked first; a number below 1 is refused.
    OperationResult requestOpponentsStockpile();
    Question requestOpponentsTopQuestion() const;
    OperationResult requestOpponentsTop(double number);
    OperationResult requestOpponentsHand();
    OperationResult requestStatus();

    // How the viewing of the opponent's stockpile or hand is announced.
    static Viewing opponentsStockpileViewing(qsizetype count, bool whole);
    static Viewing opponentsHandViewing();
    // The opponent's stockpile viewer: a move is told at once, the new order when it closes.
    void tellRearranged() const;
    void sendOrder(const QStringList& names) const;

    // The opponent's answers. Each is shown only when it answers a request of this side, so a
    // peer cannot open windows on this screen at will; and never more names than a pile can hold.
    void receive(const Protocol::StockList& list);
    void receive(const Protocol::HandList& list);
    void receive(const Protocol::StatusReply& status);

    // The opponent's requests, answered at once and never beyond this side's piles.
    void receive(const Protocol::StockRequest& request);
    void receive(const Protocol::StatusRequest&);
    void receive(const Protocol::HandRequest&);
    // The opponent closed its viewer of this side's stockpile: the top cards it was shown take
    // the order it names. It may order only what it was shown, once, and only while those
    // cards still lie on top as shown: an order without a list sent, a second one for the same
    // list, or one for cards since drawn, shuffled or moved changes nothing. The last is what
    // an honest opponent meets, so both chats say the order came too late. Whatever the names
    // say, the stockpile stays the same cards: each card is placed once (of cards sharing a
    // name, the higher first), names matching no card leave their places to the cards nobody
    // named, in their old order, and names beyond the cards shown are dropped.
    void receive(const Protocol::StockOrder& order);

    // The most names an answer shows: no pile holds more cards.
    static constexpr qsizetype maxListedNames = 32767;

private:
    // A request to the opponent: sent, or refused when playing alone.
    OperationResult request(int& requests, const Protocol::Message& message);
    // How many top cards an answer asks for; nothing for a number below 1.
    static std::optional<double> topCount(double number);
    // Whether an answer of this kind was asked for; it is then no longer awaited.
    static bool awaited(int& requests);

    const TableContext& m_context;
    int m_stockRequests = 0;
    int m_handRequests = 0;
    int m_statusRequests = 0;
    // The top cards the last list sent to the opponent named, until it sends their order.
    std::optional<QList<PileCard>> m_shownToOpponent;
};
