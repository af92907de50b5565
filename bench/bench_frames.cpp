// The receive loop and the dispatcher over a long game. Every action of the peer arrives as a
// frame, so a frame that cost more as the game went on, or an arrival that cost more per frame
// the more frames it held, would slow the table exactly when the peer is busiest.

#include "ansitext.h"
#include "benchfigure.h"
#include "carddatabase.h"
#include "frame.h"
#include "framereader.h"
#include "game.h"
#include "gameserver.h"
#include "randomsource.h"
#include "silentprompter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <chrono>
#include <cstdio>

namespace {

constexpr int frameCount = 100000;
constexpr int window = 10000;
constexpr int cardsOnTable = 8;
constexpr int runs = 5;

int slotOf(int i)
{
    return i / 2 % cardsOnTable + 1;
}
int leftOf(int i)
{
    return i % 9000;
}
int topOf(int i)
{
    return i * 7 % 6000;
}

// Cheap frames that change the table and write no chat line: the peer dragging cards about,
// each press bringing a card to the front and each drop moving it.
QList<QByteArray> peerFrames()
{
    QList<QByteArray> frames;
    frames.reserve(frameCount);
    for (int i = 0; i < frameCount; ++i) {
        const QString text =
            i % 2 == 0 ? Protocol::encode(Protocol::CardToFront{slotOf(i)})
                       : Protocol::encode(Protocol::CardMoved{slotOf(i), leftOf(i), topOf(i)});
        frames.append(AnsiText::encode(text));
    }
    return frames;
}

// The host's table with the joiner's cards on it. The card table is not opened: moving and
// stacking cards never looks a card up.
class Table
{
public:
    Table() : m_game(m_cards, m_random, m_prompter)
    {
        m_game.seat(Seat::Host, QStringLiteral("Ann"));
        m_game.receive(Protocol::PlayerName{QStringLiteral("Bob")});
        for (int card = 0; card < cardsOnTable; ++card)
            m_game.receive(Protocol::CardPlaced{card * 800, 500, 1, qint16(card + 1), false});
    }

    // One arrival as the peer link takes it: decoded, cut into frames, each dispatched.
    void arrive(const QByteArray& bytes)
    {
        QStringList frames;
        if (!m_reader.feed(AnsiText::decode(bytes), &frames))
            std::fprintf(stderr, "the reader refused an arrival\n");
        for (const QString& frame : frames)
            m_server.receive(frame);
    }

    void restartReader() { m_reader = FrameReader(); }

    // Whether the last frames were obeyed: the last move of every card is where it lies.
    bool obeyed() const
    {
        for (int i = frameCount - 2 * cardsOnTable + 1; i < frameCount; i += 2) {
            const TableSlot* slot = m_game.state().table().slot(slotOf(i));
            if (slot->x != leftOf(i) || slot->y != topOf(i))
                return false;
        }
        return true;
    }

private:
    CardDatabase m_cards;
    SeededRandom m_random{1};
    SilentPrompter m_prompter;
    Game m_game;
    GameServer m_server{[this](const Protocol::Message& message) { m_game.receive(message); }};
    FrameReader m_reader;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);

    const QList<QByteArray> frames = peerFrames();
    bool allObeyed = true;

    // Early and late frames of one game of frameCount arrivals, the best of several games.
    double early = 1e9;
    double late = 1e9;
    for (int run = 0; run < runs; ++run) {
        Table table;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frameCount; ++i) {
            if (i == frameCount - window)
                start = std::chrono::steady_clock::now();
            table.arrive(frames[i]);
            if (i == window - 1)
                early = std::min(early, secondsSince(start));
        }
        late = std::min(late, secondsSince(start));
        allObeyed = allObeyed && table.obeyed();
    }

    QByteArray oneArrival;
    for (const QByteArray& frame : frames)
        oneArrival += frame;
    Table together;
    const double inOne = bestSeconds(runs, [&] {
        together.restartReader();
        together.arrive(oneArrival);
    });
    allObeyed = allObeyed && together.obeyed();
    Table apart;
    const double inMany = bestSeconds(runs, [&] {
        apart.restartReader();
        for (const QByteArray& frame : frames)
            apart.arrive(frame);
    });
    allObeyed = allObeyed && apart.obeyed();

    if (!allObeyed) {
        std::fprintf(stderr, "the table does not show the frames it received\n");
        return 2;
    }

    std::printf("Receive loop and dispatcher, %d frames of moves and to-front\n", frameCount);
    std::printf("  first %d frames: %.3f us per frame\n", window, early / window * 1e6);
    std::printf("  last %d frames:  %.3f us per frame\n", window, late / window * 1e6);
    std::printf("  %d frames in one arrival:   %.3f us per frame\n", frameCount,
                inOne / frameCount * 1e6);
    std::printf("  %d arrivals of one frame:   %.3f us per frame\n", frameCount,
                inMany / frameCount * 1e6);
    bool met = reportRatio("last 10,000 frames against the first 10,000", late / early, 1.5);
    met = reportRatio("one arrival of 100,000 frames against 100,000 arrivals", inOne / inMany,
                      2.0) &&
          met;
    return met ? 0 : 1;
}
