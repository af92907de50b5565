#pragma once

#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/link/protocol.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"
#include "tests/tablenet/tablemenus.h"
#include "testsupport/openquestions.h"

#include <functional>

// The first Mission card of the card table that does not begin in play, or none.
inline const Card* firstMission(const CardDatabase& cards)
{
    for (const Card& card : cards.cards()) {
        if (card.mainType == QLatin1String("Mission") && !card.has(CardFlag::BeginInPlay))
            return &card;
    }
    return nullptr;
}

// One player's table window on a game dealt from a sample deck, with every frame it sends,
// and the player's hand on the table's two menus.
struct TableBoard
{
    SeededRandom random{5};
    Game game;
    TableWindow board;
    // Answers the questions and messages over the window, from the test's script.
    OpenQuestions questions{[this] { return QList<const QWidget*>{&board}; }};
    QStringList sent;

    // Without `openingCards` the deck's cards that begin in play stay out of it, so the table
    // starts empty.
    TableBoard(const CardDatabase& cards, Seat seat, const QString& logFolder,
               bool openingCards = true)
        : game(cards, random), board(game, cards)
    {
        game.seat(seat, QStringLiteral("Ann"));
        // Alone, the opponent's seat is the player's own: there is no name to give.
        if (seat != Seat::Solo)
            game.state().setOpponentName(QStringLiteral("Bob"));
        game.setLogFolders(logFolder, logFolder + "/fallback");
        Deck deck;
        QString error;
        DeckFile::read(QStringLiteral(IRONVALE_PROGRAM_DIR) + "/Outpost.ZDK", &deck, &error);
        if (!openingCards) {
            deck.entries.removeIf([&cards](const DeckEntry& entry) {
                return cards.card(entry.id)->has(CardFlag::BeginInPlay);
            });
        }
        board.setDeck(deck);
        QObject::connect(&game, &Game::messageReady, [this](const Protocol::Message& message) {
            sent.append(Protocol::encode(message));
        });
        board.show();
        sent.clear();
    }

    TableSurface* surface() const { return board.table(); }
    const TableCards& table() const { return game.state().table(); }
    const TableSlot& slot(int number) const { return *table().slot(number); }
    QPoint onScreen(const QPoint& twips) const { return surface()->toScreen(twips); }
    QPoint faceOf(int number) const
    {
        return onScreen(QPoint(slot(number).x + 300, slot(number).y + 400));
    }
    QStringList chatLines() const { return game.chat().text().split("\r\n", Qt::SkipEmptyParts); }

    // A card of `id` placed as the peer's placements are, so nothing is sent.
    int place(int owner, qint16 id, int left, int top, bool faceDown = false)
    {
        return game.placement().placeCard(owner, left, top, id, faceDown ? -1 : 0,
                                          Placement::Origin::Peer);
    }

    // Each command waits until the questions it asked are answered.
    bool useCardMenu(int number, const QString& entry, const std::function<void()>& meanwhile = {})
    {
        const bool opened = TableMenus::useCardMenu(board, game.state(), number, entry, meanwhile);
        return questions.settle() && opened;
    }
    void useStockpileMenu(const QString& entry)
    {
        TableMenus::useStockpileMenu(board, game.state(), entry);
        QVERIFY(questions.settle());
    }
};
