#pragma once

#include "chatlog.h"
#include "deckfile.h"
#include "pilecard.h"
#include "tablecards.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class CardDatabase;
class RandomSource;

// One player's side of the one game of a program run: the piles, the table, the players and
// the chat. It knows no widget; the table window shows it and turns the user's actions into
// calls. What the peer must hear comes out as frames, what the user must read as chat lines.
class Game : public QObject
{
    Q_OBJECT

public:
    Game(const CardDatabase& cards, RandomSource& random, QObject* parent = nullptr);

    // Players and modes. Player 0 is the host (and the solo player), 1 the joiner.
    QString myname;
    QString playernames[2];
    int myindex = 0;
    int oppindex = 1;
    bool solomode = false;
    bool isjoiner = false;

    // Piles; the first stockpile card is the top card.
    QList<PileCard> stockpile;
    QList<PileCard> hand;
    QList<PileCard> scrapheap;
    int stockcount() const { return int(stockpile.size()); }
    int handcount() const { return int(hand.size()); }
    int scrapcount() const { return int(scrapheap.size()); }
    QString stockpileStatus() const;

    TableCards table;
    ChatLog chat;

    // Where the game log goes: the program folder, else the user's data folder; and the
    // clock that names it.
    QString logFolder;
    QString fallbackLogFolder;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // Plays alone as player 0, hosts as player 0, or joins as player 1.
    void setupSolo(const QString& name);
    void setupHost(const QString& name);
    void setupJoiner(const QString& name);

    // The shared turn record; both tables step it alike.
    struct TurnRecord
    {
        int phase = 1;
        int turn = 1;
        int half = 1;
        int active = 0;
        // Set once the coin toss has named the first player.
        bool firstPlayerChosen = false;
    };
    TurnRecord turn;
    // "Turn " + turn counter + ", " + the active player's name; plain "Turn 1" until the coin
    // toss has named the first player.
    QString turnText() const;
    static QString phaseName(int phase);

    // Ids of the deck's entries that the card table does not hold, each once.
    static QList<qint16> unknownCardIds(const Deck& deck, const CardDatabase& cards);

    // Starts this side's game: the log, the cards that begin in play in a row to the right of
    // `ownStockpile` (the player's stockpile picture on the table, in twips), the shuffled
    // stockpile and the first hand. A deck naming a card the table lacks is refused before
    // anything changes, so no game starts with a pile that holds cards nobody can show.
    bool initialize(const Deck& deck, const QRect& ownStockpile);

    void shuffle_deck();
    // Moves the top `num` cards to the hand; -1 and no change when the stockpile has fewer.
    int drawcards(int num, int rep);

    // Places a card on the table and returns its slot. A placement of this side is announced
    // to the peer; one received from the peer is applied without an echo.
    enum class Origin { Local, Peer };
    int addcard(int owner, int x, int y, qint16 ind, int hdn, Origin origin = Origin::Local);
    // Places a card and always announces it.
    int addcard_send(int owner, int x, int y, qint16 ind, int hdn);

    // A line the user typed in the message line.
    void sendChat(const QString& typed);

    // The host's first words once the opponent is connected.
    void sendHello();
    // "Heads" or "Tails", freshly from the clock-seeded random source.
    QString cointoss();
    // The host's call in the coin toss; the winner of the toss goes first.
    void tossCoin(bool callHeads);
    // "End Game (Disconnect)": the last line of the game, and the peer is told.
    void endVoluntarily();

    // What the peer tells; the frames are already read and checked. A message naming a slot
    // that does not exist is ignored.
    void receiveHello();
    void receivePlayerName(const QString& name);
    void receiveChat(const QString& text);
    void receivePlacement(int x, int y, int owner, qint16 id, bool faceDown);
    void receiveGiven(int slot);
    enum class Marker { Depleted, Tapped, Guarding };
    void receiveMarker(Marker marker, int slot, bool on);
    void receiveMove(int slot, int left, int top);
    void receiveHidden(int slot, bool hide);
    void setcounters(int slot, int damage, int general, int construction, int hidegeneral);
    void receiveRemoved(int slot);
    void receiveFirstPlayer(int player);
    void receiveToFront(int slot);
    void receiveGameEnded();

signals:
    // A whole frame for the peer; never emitted in solo mode.
    void frameReady(const QString& frame);
    void pilesChanged();
    void tableChanged();
    void turnChanged();
    // The opponent's name arrived.
    void opponentNamed();
    // The host learnt the joiner's name: the coin toss decides who goes first.
    void coinTossWanted();
    // The opponent ended the game.
    void opponentEnded();

private:
    void setPlayers(const QString& name, int mine, int theirs, bool solo, bool joiner);
    void send(int code, const QString& payload = QString());
    void sendChatText(const QString& text);
    QString peerName() const { return playernames[oppindex]; }
    int place(int owner, int x, int y, qint16 ind, int hdn);
    void announcePlacement(const TableSlot& slot);
    CardPicture pictureFor(qint16 id) const;
    void startLog();

    const CardDatabase& m_cards;
    RandomSource& m_random;
    bool m_opponentGreeted = false;
};
