#pragma once

#include "carddata/card.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlookup.h"
#include "deck/deckbuilderapp.h"
#include "deck/windows/mainwindow.h"

#include <QList>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

// The deck builder as its program starts it, on the card database the build puts beside the
// program, with settings of its own. `prompter` answers for the user; without one, real message
// boxes and file dialogs ask, as in the program. The test stops when the program would not start.
inline std::unique_ptr<DeckBuilderApp> startDeckBuilder(Prompter* prompter = nullptr)
{
    // Recent decks and window places go to the tests' own settings, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    auto app = std::make_unique<DeckBuilderApp>(prompter);
    QString error;
    if (!app->open(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), &error))
        qFatal("%s", qPrintable(error));
    return app;
}

// Every card of the program's card database in id order, read by a query through the
// database as the program opens it: what a test picks its cards from and checks windows
// against.
class CardCatalogue
{
public:
    CardCatalogue() = default;
    explicit CardCatalogue(const DeckBuilderApp& app)
        : m_cards(app.cards().queryCards(QStringLiteral("select * from ironvale2 order by id")))
    {
        if (m_cards.isEmpty())
            qFatal("the card database lists no card");
    }

    const QList<Card>& cards() const { return m_cards; }

    const Card* card(qint16 id) const
    {
        const auto found = std::find_if(m_cards.cbegin(), m_cards.cend(),
                                        [id](const Card& card) { return card.id == id; });
        return found == m_cards.cend() ? nullptr : &*found;
    }

    CardLookup lookup() const
    {
        return [this](qint16 id) { return card(id); };
    }

private:
    QList<Card> m_cards;
};
