/*
 * Holds one side's game state and turns it into outgoing frames and chat lines. The setup methods
 * pick the seat, initialize builds the piles and drops begin-in-play cards onto the table, and the
 * receive methods apply what the peer sent to the table, the turn record or the player names.
 * Every outgoing message goes through send, which emits frameReady with a numbered code and
 * payload unless the game is solo. This side's table changes are announced to the peer while the
 * peer's are applied silently, so slot numbers grow in step on both tables; the window learns of
 * changes through pilesChanged, tableChanged and turnChanged.
 */
#include "game.h"

#include "ansitext.h"
#include "carddatabase.h"
#include "cardlookup.h"
#include "frame.h"
#include "randomsource.h"
#include "shuffle.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// Width, in characters, that card names are fitted to for the pile and table lists.
constexpr int nameWidth = 40;
// Cards drawn into the opening hand by initialize.
constexpr int firstHand = 5;
// Largest count that fits in a signed 16-bit number; receivePlacement accepts no card once the
// table holds this many slots.
constexpr int maxSlots = 32767;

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
    // In solo mode the opponent index is 0 too, so peerName reads this player's own name.
    setPlayers(name, 0, 0, true, false);
}

void Game::setupHost(const QString& name)
{
    setPlayers(name, 0, 1, false, false);
}

void Game::setupJoiner(const QString& name)
{
    setPlayers(name, 1, 0, false, true);
}

// Only this player's name is written; the opponent's entry in playernames stays as it was until
// receivePlayerName fills it.
void Game::setPlayers(const QString& name, int mine, int theirs, bool solo, bool joiner)
{
    solomode = solo;
    isjoiner = joiner;
    myindex = mine;
    oppindex = theirs;
    myname = name;
    playernames[mine] = name;
}

QString Game::turnText() const
{
    if (!turn.firstPlayerChosen)
        return QStringLiteral("Turn 1");
    // Example: turn 3 with player 1 active reads "Turn 3, " followed by playernames[1].
    return QStringLiteral("Turn %1, %2").arg(turn.turn).arg(playernames[turn.active]);
}

QString Game::phaseName(int phase)
{
    static const QStringList names = {"UnTap Phase",  "Draw Phase",     "Repair/Reload Phase",
                                      "Deploy Phase", "Missions Phase", "End of Turn Phase"};
    // Phases are numbered 1 to 6; QStringList::value gives an empty string for any number outside
    // that range.
    return names.value(phase - 1);
}

QList<qint16> Game::unknownCardIds(const Deck& deck, const CardDatabase& cards)
{
    return ::unknownCardIds(deck.entries, [&cards](qint16 id) { return cards.card(id); });
}

bool Game::initialize(const Deck& deck, const QRect& ownStockpile)
{
    // Checked first, so a refused deck leaves the piles, the table and the log untouched.
    if (!unknownCardIds(deck, m_cards).isEmpty())
        return false;

    hand.clear();
    scrapheap.clear();
    // Begin-in-play cards go in a row starting 20 twips right of the stockpile picture, each next
    // one its width plus 20 further on. Example: left 100 and width 50 put the first card at x 170
    // and the second at 240.
    int x = ownStockpile.left() + ownStockpile.width() + 20;
    const int y = ownStockpile.top();

    startLog();

    QList<PileCard> pile;
    for (const DeckEntry& entry : deck.entries) {
        const Card* card = m_cards.card(entry.id);
        // These cards go straight to the table, one placement per copy, each announced to the peer
        // through addcard's default Local origin; they never enter the stockpile.
        if (card->has(CardFlag::BeginInPlay)) {
            const QString text =
                QStringLiteral("Dropped %1 to table from deck.").arg(entry.name.trimmed());
            chat.append(text);
            sendChatText(text);
            for (int copy = 0; copy < entry.count; ++copy) {
                addcard(myindex, x, y, entry.id, 0);
                x += ownStockpile.width() + 20;
            }
        } else {
            PileCard pileCard;
            pileCard.id = entry.id;
            pileCard.name = AnsiText::fitted(entry.name, nameWidth);
            // Each copy is its own pile entry, so shuffling and drawing treat copies one by one.
            for (int copy = 0; copy < entry.count; ++copy)
                pile.append(pileCard);
        }
    }
    // Replaces the whole stockpile, so nothing from an earlier stockpile survives.
    stockpile = pile;
    shuffle_deck();
    // rep is 0, so the opening draw is not announced to the peer.
    drawcards(firstHand, 0);
    emit pilesChanged();
    return true;
}

void Game::startLog()
{
    // startLog returns the log file's path, in the fallback folder when the program folder cannot
    // be written; that path is then shown as a chat line.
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
    // Eight shuffle passes over the stockpile, all drawing from the game's random source.
    shuffleInPasses(stockpile, 8, m_random);
}

int Game::drawcards(int num, int rep)
{
    // Negative counts and counts above the stockpile size give -1 and move nothing; zero succeeds,
    // moves nothing and still emits pilesChanged.
    if (num < 0 || stockcount() < num)
        return -1;
    // Takes from the front, the top of the pile, and keeps the cards' order in the hand.
    hand.append(stockpile.mid(0, num));
    stockpile.remove(0, num);
    emit pilesChanged();
    // A nonzero rep tells the peer, as code 4, how many cards were drawn.
    if (rep)
        send(4, QStringLiteral("Draws %1 cards.").arg(num));
    return 0;
}

int Game::addcard(int owner, int x, int y, qint16 ind, int hdn, Origin origin)
{
    // place has already emitted tableChanged before the announcement goes out.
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
    // Any nonzero hdn is stored as -1, the face-down value the rest of this code sets and tests.
    card.hdn = hdn ? -1 : 0;
    // A peer playing with another edition of the card table may place a card this table
    // lacks: it still takes its slot so later slot numbers stay in step.
    const Card* known = m_cards.card(ind);
    card.name = AnsiText::fitted(known ? known->name : QStringLiteral("(Unknown card %1)").arg(ind),
                                 nameWidth);
    // A face-down card shows the hidden picture whatever its type.
    const CardPicture picture = card.hdn ? CardPicture::Hidden : pictureFor(ind);
    const int slot = table.place(card, x, y, picture);
    emit tableChanged();
    return slot;
}

void Game::announcePlacement(const TableSlot& slot)
{
    // Each number is padded to a 10-character field, so the payload is four fixed-width numbers
    // followed by T for face down or F for face up; the owner field is always this player's index,
    // not the card's owner.
    const auto field = [](int value) { return Frame::padfield(QString::number(value), 10); };
    send(10, field(slot.x) + field(slot.y) + field(myindex) + field(slot.card.id) +
                 (slot.card.hdn ? u'T' : u'F'));
}

// Unknown ids and unlisted main types both give the red picture; two named main types give blue
// and green.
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
    // The peer gets the trimmed, escaped text, while the local chat line keeps the text exactly as
    // typed.
    sendChatText(typed.trimmed());
    chat.append(myname + u':' + typed);
}

void Game::sendHello()
{
    send(1);
}

QString Game::cointoss()
{
    // Reseeds before each toss, then maps a uniform draw to 1 to 1000, even meaning Heads.
    // Example: a draw of 0.4567 gives floor(456.7) + 1 = 457, odd, so Tails.
    m_random.reseed();
    const int n = int(std::floor(m_random.uniform() * 1000)) + 1;
    return n % 2 == 0 ? QStringLiteral("Heads") : QStringLiteral("Tails");
}

void Game::tossCoin(bool callHeads)
{
    const QString call =
        callHeads ? QStringLiteral("I choose Heads.") : QStringLiteral("I choose Tails.");
    chat.append(call);
    sendChatText(call);
    const QString result = cointoss();
    const QString flip = QStringLiteral("Flip Coin...It's ") + result;
    chat.append(flip);
    sendChatText(flip);
    // The caller wins exactly when the result matches the call, whichever side was called.
    const bool won = (result == QLatin1String("Heads")) == callHeads;
    turn.active = won ? myindex : oppindex;
    turn.firstPlayerChosen = true;
    // Code 45 tells the peer the first player's index, so both turn records name the same player.
    send(45, QString::number(turn.active));
    emit turnChanged();
}

void Game::endVoluntarily()
{
    chat.append(QStringLiteral("Game ended Voluntarily."));
    // The local line and the peer's line differ; code 20 then tells the peer the game is over.
    sendChatText(QStringLiteral("Your opponent has chosen to voluntarily end this game."));
    send(20);
}

void Game::receiveHello()
{
    // Answers with this player's escaped name as code 2.
    send(2, Frame::escapeText(myname));
}

void Game::receivePlayerName(const QString& name)
{
    // Fills the opponent's seat before opponentNamed fires, so listeners can already read the
    // name.
    playernames[oppindex] = name;
    chat.append(QStringLiteral("QZ:") + name + QStringLiteral(" is online!"));
    emit opponentNamed();
    // The host answers and tosses once; a peer repeating its name gets neither again.
    if (isjoiner || m_opponentGreeted)
        return;
    // Set before replying, so any later repeat of the name returns above.
    m_opponentGreeted = true;
    send(2, Frame::escapeText(myname));
    emit coinTossWanted();
}

void Game::receiveChat(const QString& text)
{
    chat.append(peerName() + u':' + text);
}

void Game::receivePlacement(int x, int y, int owner, qint16 id, bool faceDown)
{
    // Slot numbers travel as 16-bit numbers: a table never holds more, whatever a peer sends.
    if (table.cardcount() >= maxSlots)
        return;
    // Origin::Peer keeps the placement from being sent back to the peer.
    addcard(owner, x, y, id, faceDown ? -1 : 0, Origin::Peer);
}

void Game::receiveGiven(int slot)
{
    TableSlot* given = table.slot(slot);
    if (!given)
        return;
    // Ownership passes to this player and nothing is sent back.
    given->card.owner = qint16(myindex);
    chat.append(peerName() + QStringLiteral(" gives you ") + given->card.name.trimmed() + u'.');
    emit tableChanged();
}

void Game::receiveMarker(Marker marker, int slot, bool on)
{
    TableSlot* marked = table.slot(slot);
    if (!marked)
        return;
    // The rows follow the order of Marker's values, which index them below.
    static const struct
    {
        const char* on;
        const char* off;
    } words[] = {
        {"Depleted.", "Undepleted."}, {"Tapped.", "Untapped."}, {"Guarding.", "UnGuarding."}};
    // Picks the flag the marker names; any value other than Depleted and Tapped sets guarding.
    bool* state = marker == Marker::Depleted ? &marked->depleted
                  : marker == Marker::Tapped ? &marked->tapped
                                             : &marked->guarding;
    *state = on;
    const QString word = QString::fromLatin1(on ? words[int(marker)].on : words[int(marker)].off);
    // A hidden card is reported without its name, so the chat does not reveal it.
    const QString what = marked->card.hdn ? QStringLiteral("Hidden Card ") + word
                                          : marked->card.name.trimmed() + u' ' + word;
    chat.append(peerName() + u':' + what);
    emit tableChanged();
}

void Game::receiveMove(int slot, int left, int top)
{
    TableSlot* moved = table.slot(slot);
    if (!moved)
        return;
    moved->x = left;
    moved->y = top;
    emit tableChanged();
}

void Game::receiveHidden(int slot, bool hide)
{
    TableSlot* turned = table.slot(slot);
    if (!turned)
        return;
    if (hide) {
        // -1 marks face down as in place; revealing takes the picture from the card's type again.
        turned->card.hdn = -1;
        turned->picture = CardPicture::Hidden;
        chat.append(peerName() + QStringLiteral(" hides a card."));
    } else {
        turned->card.hdn = 0;
        turned->picture = pictureFor(turned->card.id);
        chat.append(peerName() + QStringLiteral(" reveals ") + turned->card.name.trimmed() + u'.');
    }
    emit tableChanged();
}

void Game::setcounters(int slot, int damage, int general, int construction, int hidegeneral)
{
    TableSlot* counted = table.slot(slot);
    if (!counted)
        return;
    // Counters hold 0 to 99 whatever a peer sends.
    const auto bounded = [](int value) { return qint16(std::clamp(value, 0, 99)); };
    // Example: a damage of 150 is stored as 99 and one of -3 as 0; any nonzero hidegeneral is
    // stored as 1.
    counted->card.damage = bounded(damage);
    counted->card.general = bounded(general);
    counted->card.construction = bounded(construction);
    counted->card.hidegeneral = hidegeneral ? 1 : 0;
    emit tableChanged();
}

void Game::receiveRemoved(int slot)
{
    if (TableSlot* removed = table.slot(slot)) {
        // The slot keeps its number; only its onTable flag changes.
        removed->onTable = false;
        emit tableChanged();
    }
}

void Game::receiveFirstPlayer(int player)
{
    // Only 0 and 1 name a player; any other value leaves the turn record as it was.
    if (player != 0 && player != 1)
        return;
    turn.active = player;
    turn.firstPlayerChosen = true;
    emit turnChanged();
}

void Game::receiveToFront(int slot)
{
    // A number naming no slot emits no tableChanged.
    if (!table.slot(slot))
        return;
    table.bringToFront(slot);
    emit tableChanged();
}

void Game::receiveGameEnded()
{
    emit opponentEnded();
}

void Game::sendChatText(const QString& text)
{
    send(4, Frame::escapeText(text));
}

void Game::send(int code, const QString& payload)
{
    // Solo games emit no frames, so every send in this file is silent there.
    if (!solomode)
        emit frameReady(Frame::make(code, payload));
}
