#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTimer>

class Game;
class PeerLink;
class QAction;
class QLabel;
class QPushButton;
class TableWindow;

// The band across the top of the table while the connection to the opponent is away: what is
// happening, for how many seconds, and a button to stop waiting, which ends the game; the
// joiner's also tries again at once, or resumes the game where the host is now. Meanwhile
// the table takes no move that the opponent would have to see; looking at cards, the detail
// panel and typing into the chat go on, and what is typed reaches the opponent on its return.
class ConnectionPauseBar : public QFrame
{
    Q_OBJECT

public:
    ConnectionPauseBar(TableWindow& table, Game& game, PeerLink& link);

    QLabel* text() const { return m_text; }
    QPushButton* giveUpButton() const { return m_giveUp; }
    // The joiner's: try to reconnect now.
    QPushButton* tryNowButton() const { return m_tryNow; }
    // The joiner's: resume the game, at the same address and port or others.
    QPushButton* resumeButton() const { return m_resume; }

signals:
    void resumeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paused();
    void resumed();
    void showSeconds();
    void askToGiveUp();
    void placeOverTable();
    void setMovesAllowed(bool allowed);

    TableWindow& m_table;
    Game& m_game;
    PeerLink& m_link;
    QLabel* m_text;
    QPushButton* m_giveUp;
    QPushButton* m_tryNow;
    QPushButton* m_resume;
    QTimer m_seconds;
    // The table's commands this band turned off, to turn back on when the opponent returns.
    QList<QPointer<QAction>> m_turnedOff;
    QList<QPointer<QWidget>> m_buttonsTurnedOff;
    QList<QObject*> m_guarded;
};
