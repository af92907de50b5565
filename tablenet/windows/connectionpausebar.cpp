/*
 * Shows the pause band over the table and freezes the table's moves while the link to the opponent
 * is paused. On the link's paused signal it places itself over the table surface, turns off the
 * enabled commands and turn-panel buttons, remembering each, and starts a one-second tick. On
 * resumed or closed it turns back on only those and hides. Meanwhile an event filter swallows move
 * input on the table surface and on both card lists.
 */
#include "tablenet/windows/connectionpausebar.h"

#include "tablenet/game/game.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/questionboxes.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

// What the band leaves on while it shows: the About box, and ending the game.
bool staysOn(const QAction* action)
{
    return action->objectName() == QLatin1String("aboutAction") ||
           action->objectName() == QLatin1String("endGameAction");
}

// What a player does to move or change a card; a pointer merely passing over shows the card.
bool isAMove(const QEvent* event)
{
    // Mouse moves, hover, enter and leave, and wheel events fall through to the default, so a
    // paused table still shows cards and scrolls its lists.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

ConnectionPauseBar::ConnectionPauseBar(TableWindow& table, Game& game, PeerLink& link)
    : QFrame(&table), m_table(table), m_game(game), m_link(link)
{
    setObjectName(QStringLiteral("connectionPauseBar"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(250, 214, 120));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("pauseText"));
    m_text->setTextFormat(Qt::PlainText);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    m_tryNow = new QPushButton(QStringLiteral("Try Now"), this);
    m_tryNow->setObjectName(QStringLiteral("tryNowButton"));
    m_resume = new QPushButton(QStringLiteral("Resume Game\u2026"), this);
    m_resume->setObjectName(QStringLiteral("resumeButton"));
    // Only the joiner reconnects; the host waits to be found.
    m_tryNow->setVisible(game.state().isjoiner());
    m_resume->setVisible(game.state().isjoiner());
    m_giveUp = new QPushButton(QStringLiteral("Give Up"), this);
    m_giveUp->setObjectName(QStringLiteral("giveUpButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 6, 4);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_tryNow);
    layout->addWidget(m_resume);
    layout->addWidget(m_giveUp);

    // Ticks each second; showSeconds truncates to whole seconds, so 2999 ms paused shows as 2 s.
    m_seconds.setInterval(1000);
    connect(&m_seconds, &QTimer::timeout, this, &ConnectionPauseBar::showSeconds);
    connect(m_giveUp, &QPushButton::clicked, this, &ConnectionPauseBar::askToGiveUp);
    connect(m_tryNow, &QPushButton::clicked, &link, &PeerLink::reconnectNow);
    connect(m_resume, &QPushButton::clicked, this, &ConnectionPauseBar::resumeRequested);
    connect(&link, &PeerLink::paused, this, &ConnectionPauseBar::paused);
    connect(&link, &PeerLink::resumed, this, &ConnectionPauseBar::resumed);
    // A closed link also lifts the band, so the commands come back on and the table is not left
    // frozen.
    connect(&link, &PeerLink::closed, this, &ConnectionPauseBar::resumed);

    // The lists' viewports are guarded as well, since a scroll area's mouse events arrive at its
    // viewport.
    m_guarded = {table.table(), table.handList(), table.handList()->viewport(),
                 table.scrapheapList(), table.scrapheapList()->viewport()};
    for (QObject* guarded : std::as_const(m_guarded))
        guarded->installEventFilter(this);
    hide();
    if (link.isPaused())
        paused();
}

void ConnectionPauseBar::paused()
{
    // Placed and given its text before it is shown, so it never appears empty or out of place.
    placeOverTable();
    showSeconds();
    setMovesAllowed(false);
    show();
    raise();
    m_seconds.start();
}

void ConnectionPauseBar::resumed()
{
    m_seconds.stop();
    setMovesAllowed(true);
    hide();
}

void ConnectionPauseBar::showSeconds()
{
    m_text->setText(QStringLiteral("%1  %2 s")
                        .arg(m_game.session().pauseText())
                        .arg(m_link.pausedMilliseconds() / 1000));
}

void ConnectionPauseBar::askToGiveUp()
{
    // The answer comes later through the callback, so the callback holds a guarded pointer to the
    // link and does nothing if the link is gone by then.
    QuestionBoxes::askYesNo(
        &m_table, QuestionBoxes::title,
        QStringLiteral("Stop waiting for %1 and end the game?").arg(m_game.state().opponentName()),
        QMessageBox::Question, [link = QPointer<PeerLink>(&m_link)](bool yes) {
            if (yes && link)
                link->giveUp();
        });
}

// Across the top of the table surface, as far as the window shows it, so the button is always
// in sight.
void ConnectionPauseBar::placeOverTable()
{
    const QRect surface = m_table.table()->geometry();
    // Width example: a surface at x 200 and 900 wide in a 1000-wide window gives min(900, 800) =
    // 800, so the band ends at the window's edge.
    const int width = std::min(surface.width(), m_table.width() - surface.left());
    setGeometry(surface.left(), surface.top(), width, sizeHint().height());
}

void ConnectionPauseBar::setMovesAllowed(bool allowed)
{
    if (allowed) {
        for (const QPointer<QAction>& action : std::as_const(m_turnedOff)) {
            if (action)
                action->setEnabled(true);
        }
        for (const QPointer<QWidget>& button : std::as_const(m_buttonsTurnedOff)) {
            if (button)
                button->setEnabled(true);
        }
        m_turnedOff.clear();
        m_buttonsTurnedOff.clear();
        return;
    }
    // Only enabled buttons are recorded, so one already off before the pause stays off after it;
    // with no turnPanel child, only actions are turned off.
    if (auto* turnPanel = m_table.findChild<QWidget*>(QStringLiteral("turnPanel"))) {
        for (QPushButton* button : turnPanel->findChildren<QPushButton*>()) {
            if (button->isEnabled()) {
                button->setEnabled(false);
                m_buttonsTurnedOff.append(button);
            }
        }
    }
    for (QAction* action : m_table.findChildren<QAction*>()) {
        // Separators and submenu actions stay on, so the menu bar can still open its menus to
        // reach the About and end-game entries.
        if (action->isEnabled() && !staysOn(action) && !action->isSeparator() && !action->menu()) {
            action->setEnabled(false);
            m_turnedOff.append(action);
        }
    }
}

bool ConnectionPauseBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table.table() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeOverTable();
    // Only the guarded objects, and only while paused; the chat and the detail panel keep
    // receiving input.
    if (m_link.isPaused() && m_guarded.contains(watched) && isAMove(event))
        return true;
    return QFrame::eventFilter(watched, event);
}
