// The peer's frames as the player sees them: received, dispatched and shown on a table of
// 2,000 cards. Every action of the peer arrives as a frame, so a frame that cost more as the game
// went on, an arrival that cost more per frame the more frames it held, or a repaint that cost
// more than the frame itself would slow the table exactly when the peer is busiest, and keep the
// player's typing waiting behind it.

#include "bench/benchfigure.h"
#include "bench/hosttable.h"
#include "bench/offscreen.h"
#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/gameserver.h"
#include "tablenet/windows/tablewindow.h"
#include "tablenet/game/game.h"
#include "tablenet/windows/tablesurface.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int frameCount = 100000;
constexpr int window = 10000;
constexpr int cardsOnTable = 2000;
// A deck's worth of different cards lie on the table, as in a game.
constexpr int differentCards = 60;
constexpr int runs = 5;

// Frames taken one per turn of the event loop, each shown before the next; and frames taken in
// arrivals of many, shown once per arrival.
constexpr int shownAlone = 400;
constexpr int perArrival = 50;
constexpr int arrivals = 40;

// A frame taken alone, its repaint of the whole table included, within a quarter of a 60 Hz
// display frame, so a peer sending one frame per turn of the event loop leaves the player's keys
// and clicks answered at once; and frames in arrivals, repainted once per arrival, cost little
// more than their dispatch.
constexpr double aloneTargetMs = 4.0;
constexpr double inArrivalsTargetMs = 0.1;

int slotOf(int i)
{
    return i / 2 % cardsOnTable + 1;
}
int leftOf(int i)
{
    return i % 10000;
}
int topOf(int i)
{
    return i * 7 % 8000;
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

// Counts the table's repaints.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The host's table window, shown, with the joiner's cards on it.
class Table
{
public:
    Table() : m_host(m_cards)
    {
        for (int card = 0; card < cardsOnTable; ++card)
            m_host.game().receive(Protocol::CardPlaced{card * 371 % 10500, card * 211 % 8000, 1,
                                                       qint16(card % differentCards + 1), false});
        QApplication::processEvents();
        m_host.board().table()->installEventFilter(&m_paints);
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
    int paints() const { return m_paints.paints; }

    // Whether the frames up to `last` were obeyed: the last move of every card is where it lies.
    bool obeyed(int last) const
    {
        const int firstMove = std::max(1, last - 2 * cardsOnTable + 1) | 1;
        for (int i = firstMove; i <= last; i += 2) {
            const TableSlot* slot = m_host.game().state().table().slot(slotOf(i));
            if (slot->x != leftOf(i) || slot->y != topOf(i))
                return false;
        }
        return true;
    }

private:
    // The card table is not opened: moving and stacking cards never looks a card up.
    CardDatabase m_cards;
    HostTable m_host;
    GameServer m_server{
        [this](const Protocol::Message& message) { m_host.game().receive(message); }};
    FrameReader m_reader;
    PaintCounter m_paints;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool reportMilliseconds(const char* what, double ms, double target)
{
    const bool met = ms <= target;
    std::printf("%-60s %7.3f ms  (target <= %.1f ms)  %s\n", what, ms, target,
                met ? "PASS" : "MISS");
    return met;
}

struct Shown
{
    double msPerFrame;
    bool repaintedOncePerTurn;
    bool obeyed;
};

// `turns` arrivals of `framesPerTurn` frames each, the event loop turning after each arrival as
// it does between two reads of the socket; the best of several tables.
Shown showFrames(const QList<QByteArray>& frames, int turns, int framesPerTurn)
{
    Shown shown{1e9, true, true};
    QList<QByteArray> turnBytes;
    for (int turn = 0; turn < turns; ++turn) {
        QByteArray bytes;
        for (int i = turn * framesPerTurn; i < (turn + 1) * framesPerTurn; ++i)
            bytes += frames[i];
        turnBytes.append(bytes);
    }
    for (int run = 0; run < runs; ++run) {
        Table table;
        const int paintsBefore = table.paints();
        const auto start = std::chrono::steady_clock::now();
        for (const QByteArray& bytes : turnBytes) {
            table.arrive(bytes);
            QApplication::processEvents();
        }
        shown.msPerFrame =
            std::min(shown.msPerFrame, secondsSince(start) * 1e3 / (turns * framesPerTurn));
        shown.repaintedOncePerTurn =
            shown.repaintedOncePerTurn && table.paints() - paintsBefore == turns;
        shown.obeyed = shown.obeyed && table.obeyed(turns * framesPerTurn - 1);
    }
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);

    const QList<QByteArray> frames = peerFrames();

    const Shown alone = showFrames(frames, shownAlone, 1);
    const Shown inArrivals = showFrames(frames, arrivals, perArrival);
    bool allObeyed = alone.obeyed && inArrivals.obeyed;
    if (!alone.repaintedOncePerTurn || !inArrivals.repaintedOncePerTurn) {
        std::fprintf(stderr, "the table was not repainted exactly once per turn of the loop\n");
        return 2;
    }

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
        allObeyed = allObeyed && table.obeyed(frameCount - 1);
    }

    QByteArray oneArrival;
    for (const QByteArray& frame : frames)
        oneArrival += frame;
    Table together;
    const double inOne = bestSeconds(runs, [&] {
        together.restartReader();
        together.arrive(oneArrival);
    });
    allObeyed = allObeyed && together.obeyed(frameCount - 1);
    Table apart;
    const double inMany = bestSeconds(runs, [&] {
        apart.restartReader();
        for (const QByteArray& frame : frames)
            apart.arrive(frame);
    });
    allObeyed = allObeyed && apart.obeyed(frameCount - 1);

    if (!allObeyed) {
        std::fprintf(stderr, "the table does not show the frames it received\n");
        return 2;
    }

    std::printf("Frames of moves and to-front from the peer, %d cards on a shown table\n",
                cardsOnTable);
    std::printf("  first %d of %d frames: %.3f us per frame\n", window, frameCount,
                early / window * 1e6);
    std::printf("  last %d frames:  %.3f us per frame\n", window, late / window * 1e6);
    std::printf("  %d frames in one arrival:   %.3f us per frame\n", frameCount,
                inOne / frameCount * 1e6);
    std::printf("  %d arrivals of one frame:   %.3f us per frame\n", frameCount,
                inMany / frameCount * 1e6);
    bool met = reportMilliseconds("one frame per turn of the event loop, repaint included",
                                  alone.msPerFrame, aloneTargetMs);
    met = reportMilliseconds("frames in arrivals of 50, one repaint each", inArrivals.msPerFrame,
                             inArrivalsTargetMs) &&
          met;
    met = reportRatio("last 10,000 frames against the first 10,000", late / early, 1.5) && met;
    met = reportRatio("one arrival of 100,000 frames against 100,000 arrivals", inOne / inMany,
                      2.0) &&
          met;
    return met ? 0 : 1;
}
