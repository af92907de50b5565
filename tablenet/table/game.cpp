#include "game.h"

#include "ansitext.h"
#include "carddatabase.h"
#include "frame.h"
#include "randomsource.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

constexpr int nameWidth = 40;
constexpr int firstHand = 5;

} // namespace

Game::Game(const CardDatabase& cards, RandomSource& random, QObject* parent)
    : QObject(parent), m_cards(cards), m_random(random)
{
    // The game goes on without its log, but the user should know the record is incomplete.
    // Queued, so the line is added after the append that failed has finished.
    connect(
        &chat, &ChatLog::logWriteFailed, this,
        [this](const QString& path) {
            chat.append(QStringLiteral("The game log cannot be written to %1.")
                            .arg(QDir::toNativeSeparators(path)));
        },
        Qt::QueuedConnection);
}

QString Game::stockpileStatus() const
{
    return QStringLiteral("Stockpile: %1").arg(stockcount());
}

void Game::setupSolo(const QString& name)
{
    solomode = true;
    isjoiner = false;
    myindex = 0;
    oppindex = 0;
    myname = name;
    playernames[0] = name;
}

QList<qint16> Game::unknownCardIds(const Deck& deck, const CardDatabase& cards)
{
    QList<qint16> unknown;
    for (const DeckEntry& entry : deck.entries) {
        if (!cards.card(entry.id) && !unknown.contains(entry.id))
            unknown.append(entry.id);
    }
    return unknown;
}

bool Game::initialize(const Deck& deck, const QRect& ownStockpile)
{
    if (!unknownCardIds(deck, m_cards).isEmpty())
        return false;

    hand.clear();
    scrapheap.clear();
    int x = ownStockpile.left() + ownStockpile.width() + 20;
    const int y = ownStockpile.top();

    startLog();

    QList<PileCard> pile;
    for (const DeckEntry& entry : deck.entries) {
        const Card* card = m_cards.card(entry.id);
        if (card->has(CardFlag::BeginInPlay)) {
            const QString text = QStringLiteral("Dropped %1 to table from deck.")
                                     .arg(entry.name.trimmed());
            chat.append(text);
            send(4, text);
            for (int copy = 0; copy < entry.count; ++copy) {
                addcard(myindex, x, y, entry.id, 0);
                x += ownStockpile.width() + 20;
            }
        } else {
            PileCard pileCard;
            pileCard.id = entry.id;
            pileCard.name = AnsiText::fitted(entry.name, nameWidth);
            for (int copy = 0; copy < entry.count; ++copy)
                pile.append(pileCard);
        }
    }
    stockpile = pile;
    shuffle_deck();
    drawcards(firstHand, 0);
    emit pilesChanged();
    return true;
}

void Game::startLog()
{
    const QString path = chat.startLog(logFolder, clock(), fallbackLogFolder);
    if (chat.usesFallbackFolder()) {
        chat.append(QStringLiteral("The program folder %1 cannot be written; the game log is "
                                   "kept in %2 instead.")
                        .arg(QDir::toNativeSeparators(logFolder),
                             QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    chat.append(QDir::toNativeSeparators(path));
}

void Game::shuffle_deck()
{
    m_random.reseed();
    const int count = stockcount();
    // Eight passes, each swapping every card with a partner drawn from the whole pile.
    for (int pass = 0; pass < 8; ++pass) {
        for (int j = 0; j < count; ++j) {
            const int r = int(std::floor(m_random.uniform() * count));
            stockpile.swapItemsAt(j, r);
        }
    }
}

int Game::drawcards(int num, int rep)
{
    if (num < 0 || stockcount() < num)
        return -1;
    hand.append(stockpile.mid(0, num));
    stockpile.remove(0, num);
    emit pilesChanged();
    if (rep)
        send(4, QStringLiteral("Draws %1 cards.").arg(num));
    return 0;
}

int Game::addcard(int owner, int x, int y, qint16 ind, int hdn, Origin origin)
{
    const int slot = place(owner, x, y, ind, hdn);
    if (origin == Origin::Local)
        announcePlacement(*table.slot(slot));
    return slot;
}

int Game::addcard_send(int owner, int x, int y, qint16 ind, int hdn)
{
    const int slot = place(owner, x, y, ind, hdn);
    announcePlacement(*table.slot(slot));
    return slot;
}

int Game::place(int owner, int x, int y, qint16 ind, int hdn)
{
    PileCard card;
    card.id = ind;
    card.owner = qint16(owner);
    card.hdn = hdn ? -1 : 0;
    // A peer playing with another edition of the card table may place a card this table
    // lacks: it still takes its slot so later slot numbers stay in step.
    const Card* known = m_cards.card(ind);
    card.name = AnsiText::fitted(known ? known->name : QStringLiteral("(Unknown card %1)").arg(ind),
                                 nameWidth);
    const CardPicture picture = card.hdn ? CardPicture::Hidden : pictureFor(ind);
    const int slot = table.place(card, x, y, picture);
    emit tableChanged();
    return slot;
}

void Game::announcePlacement(const TableSlot& slot)
{
    const auto field = [](int value) { return Frame::padfield(QString::number(value), 10); };
    send(10, field(slot.x) + field(slot.y) + field(myindex) + field(slot.card.id) +
                 (slot.card.hdn ? u'T' : u'F'));
}

CardPicture Game::pictureFor(qint16 id) const
{
    const Card* card = m_cards.card(id);
    if (!card)
        return CardPicture::Red;
    if (card->mainType == QLatin1String("'Vude"))
        return CardPicture::Blue;
    if (card->mainType == QLatin1String("Command"))
        return CardPicture::Green;
    return CardPicture::Red;
}

void Game::sendChat(const QString& typed)
{
    send(4, typed.trimmed());
    chat.append(myname + u':' + typed);
}

void Game::send(int code, const QString& payload)
{
    if (!solomode)
        emit frameReady(Frame::make(code, payload));
}
