#pragma once

#include "carddata/deckfile.h"
#include "tablenet/link/joincountdown.h"
#include "tablenet/link/peerlink.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class AboutBox;
class CardDatabase;
class HostDialog;
class JoinDialog;
class Game;
class GameServer;
class QTimer;
class RandomSource;
class StartDialog;
class StartMenu;
class TableWindow;

// Runs the windows of one program run one after another: About box, start menu, the host or
// join dialog, then the table, which stays until the program ends. It owns the connection to
// the opponent, which the dialogs open and the table uses.
class TablenetApp : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Solo, Host, Join };

    TablenetApp(const CardDatabase& cards, RandomSource& random, QObject* parent = nullptr);
    ~TablenetApp() override;

    // Where game logs go: the program folder, else the user's data folder.
    void setLogFolders(const QString& programFolder, const QString& fallbackFolder);
    // The port to host on and join to, shown in the dialogs instead of the player's last one;
    // tests use a free one.
    void setPort(quint16 port) { m_port = port; }
    // The join countdown's interval, and how long a connection to a waiting host may take to
    // name its player; tests shorten them.
    void setTimerIntervals(int joinTickMilliseconds,
                           int handshakeMilliseconds = PeerLink::handshakeMilliseconds);

    // What keeps a deck from being played, in words: cards the card table does not know, or a
    // card database too damaged to read them. Empty when every card is known.
    QString unknownCardsProblem(const Deck& deck, const QString& deckPath) const;

    // The About box, then the start menu.
    void start();
    // Straight into a game, as if the player had filled the dialog of `mode` and pressed its
    // Begin or Connect; false when the deck file cannot be read.
    bool startGame(Mode mode, const QString& name, const QString& deckPath,
                   const QString& address = QString());

    AboutBox* aboutBox() const;
    StartMenu* startMenu() const;
    HostDialog* hostDialog() const;
    JoinDialog* joinDialog() const;
    TableWindow* board() const;
    Game* game() const { return m_game.get(); }
    PeerLink* link() const { return m_link.get(); }

signals:
    // The program ends.
    void finished();

private:
    void showAbout(QWidget* parent);
    void showStartMenu();
    void openHostDialog(Mode mode);
    void openJoinDialog();
    void dialogCancelled();
    void backToStartMenu();
    // A deck that cannot be played is refused in a message over `dialog`.
    bool loadDeck(const QString& deckPath, Deck* deck, QWidget* dialog);
    void refuse(QWidget* dialog, const QString& text);
    void beginSolo(const QString& name, const QString& deckPath);
    void beginHost(const QString& name, const QString& deckPath);
    void opponentArrived();
    void beginJoin(const QString& name, const QString& address, const QString& deckPath);
    void joinTick();
    void joinEnded();
    void openResumeDialog();
    void stopJoinAttempt(const QString& message);
    void createGame(Mode mode, const QString& name);
    void openBoard(const Deck& deck);
    void closeDialogs();

    const CardDatabase& m_cards;
    RandomSource& m_random;
    QString m_logFolder;
    QString m_fallbackLogFolder;
    // Given on the command line or by a test; else the dialogs offer the player's last port.
    std::optional<quint16> m_port;

    QPointer<AboutBox> m_about;
    QPointer<StartMenu> m_menu;
    QPointer<HostDialog> m_host;
    QPointer<JoinDialog> m_join;
    // The joiner's, while a pause lasts: where to resume the game.
    QPointer<JoinDialog> m_resume;
    std::unique_ptr<PeerLink> m_link;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<GameServer> m_server;
    QPointer<TableWindow> m_board;
    // The deck of a host waiting for an opponent or a joiner waiting for the connection.
    std::optional<Deck> m_pendingDeck;
    QTimer* m_joinTimer;
    JoinCountdown m_countdown;
};
