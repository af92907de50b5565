/*
 * Builds the join dialog on the start dialog's fields and buttons, in one of two purposes fixed at
 * construction: joining a new game or resuming a dropped one. The constructor inserts the address
 * box after the name, adds a hidden countdown line and routes the Action button to
 * requestConnection. requestConnection checks the fields and emits connectRequested or
 * resumeRequested. While the attempt runs, the owner drives setConnecting and showCountdown.
 */
#include "tablenet/windows/joindialog.h"

#include "tablenet/windows/imagebutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace {

// Settings key of the last address used; remember writes it only when choices are remembered.
const QString addressKey = QStringLiteral("join/address");

} // namespace

JoinDialog::JoinDialog(Purpose purpose, QWidget* parent)
    : StartDialog(
          purpose == Purpose::Join ? QStringLiteral("Join Game") : QStringLiteral("Resume Game"),
          purpose == Purpose::Join
              ? QStringLiteral("Enter your name, the host's address and your deck.")
              : QStringLiteral("Resume the interrupted game: check the host's address "
                               "and port, then Resume."),
          purpose == Purpose::Join ? QStringLiteral("Connect") : QStringLiteral("Resume"), parent),
      m_purpose(purpose), m_addressBox(new QLineEdit(QStringLiteral("127.0.0.1"))),
      m_countdownLine(new QLabel)
{
    setObjectName(purpose == Purpose::Join ? QStringLiteral("JoinDialog")
                                           : QStringLiteral("ResumeDialog"));
    m_addressBox->setObjectName(QStringLiteral("addressBox"));
    // Room for about 26 average characters plus 12 pixels, as boxWidth computes it.
    m_addressBox->setFixedWidth(boxWidth(m_addressBox, 26));
    addFieldAfterName(QStringLiteral("Host &address:"), m_addressBox);
    m_countdownLine->setObjectName(QStringLiteral("countdownLine"));
    addStatusLine(m_countdownLine);
    connect(m_buttons[Action], &ImageButton::activated, this, &JoinDialog::requestConnection);
    const QString address = QSettings().value(addressKey).toString();
    if (!address.isEmpty())
        m_addressBox->setText(address);
    // The game goes on with the name and deck it began with.
    if (purpose == Purpose::Resume) {
        m_nameBox->setReadOnly(true);
        hideDeck();
        m_addressBox->setFocus();
    }
}

void JoinDialog::remember() const
{
    StartDialog::remember();
    if (m_remembersChoices)
        QSettings().setValue(addressKey, m_addressBox->text().trimmed());
}

void JoinDialog::setConnecting(bool connecting)
{
    m_buttons[Action]->setEnabled(!connecting);
    m_buttons[SelectDeck]->setEnabled(!connecting);
    m_nameBox->setReadOnly(connecting);
    m_addressBox->setReadOnly(connecting);
    m_portBox->setReadOnly(connecting);
    if (!connecting)
        m_countdownLine->hide();
}

void JoinDialog::showCountdown(int seconds)
{
    m_countdownLine->setText(QStringLiteral("Connecting...") + QString::number(seconds));
    m_countdownLine->show();
}

void JoinDialog::requestConnection()
{
    const QString name = m_nameBox->text().trimmed();
    const QString address = m_addressBox->text().trimmed();
    // Resuming checks only the address and port, because name and deck are fixed. This path never
    // calls remember, so a resume saves nothing.
    if (m_purpose == Purpose::Resume) {
        if (address.isEmpty())
            refuse(QStringLiteral("You must enter an IP Address!"));
        else if (portGiven())
            emit resumeRequested(address, port());
        return;
    }
    if (name.isEmpty()) {
        refuse(QStringLiteral("You must enter a Name!"));
        return;
    }
    if (address.isEmpty()) {
        refuse(QStringLiteral("You must enter an IP Address!"));
        return;
    }
    if (m_deckBox->text().isEmpty()) {
        refuse(QStringLiteral("You must select a Deck!"));
        return;
    }
    // An invalid port has already been refused with a warning by portGiven, so this only stops.
    if (!portGiven())
        return;
    // Choices are saved only after every check passes, so a refused attempt leaves the stored ones
    // as they were.
    remember();
    emit connectRequested(name, address, deckPath());
}

void JoinDialog::setAddress(const QString& address)
{
    m_addressBox->setText(address);
}
