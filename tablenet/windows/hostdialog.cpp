/*
 * Builds the host or solo start dialog on StartDialog, with a waiting line under it; solo hides
 * the port. Begin checks the trimmed name, the deck and, when hosting, the port, then remembers
 * the entries and emits beginRequested. setWaiting locks the name, port and deck choice while the
 * host waits.
 */
#include "tablenet/windows/hostdialog.h"

#include "tablenet/windows/imagebutton.h"

#include <QLabel>
#include <QLineEdit>

HostDialog::HostDialog(Mode mode, QWidget* parent)
    : StartDialog(mode == Mode::Solo ? QStringLiteral("Play Alone (Sample Draw)")
                                     : QStringLiteral("Host Game"),
                  QStringLiteral("Enter your name and choose the deck you will play."),
                  QStringLiteral("Begin"), parent),
      m_mode(mode), m_waitingLine(new QLabel(QStringLiteral("Waiting for opponent to connect...")))
{
    setObjectName(QStringLiteral("HostDialog"));
    m_waitingLine->setObjectName(QStringLiteral("waitingLine"));
    addStatusLine(m_waitingLine);
    connect(m_buttons[Action], &ImageButton::activated, this, &HostDialog::begin);
    if (mode == Mode::Solo)
        hidePort();
}

void HostDialog::setWaiting(bool waiting)
{
    m_waitingLine->setVisible(waiting);
    // The name and deck the opponent will meet are fixed once the host waits for him.
    m_nameBox->setReadOnly(waiting);
    m_portBox->setReadOnly(waiting);
    m_buttons[SelectDeck]->setEnabled(!waiting);
}

void HostDialog::begin()
{
    const QString name = m_nameBox->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("You must enter a Name!"));
        return;
    }
    if (m_deckBox->text().isEmpty()) {
        refuse(QStringLiteral("You must select a Deck!"));
        return;
    }
    // Solo hid its port box, so only a host's port is checked; a failed check stops Begin without
    // a message here.
    if (m_mode == Mode::Host && !portGiven())
        return;
    remember();
    emit beginRequested(name, deckPath());
}
