#include "tablenet/windows/joindialog.h"

#include "tablenet/windows/imagebutton.h"

#include <QLabel>
#include <QLineEdit>

JoinDialog::JoinDialog(QWidget* parent)
    : StartDialog(QStringLiteral("Join Game"),
                  QStringLiteral("Enter your name, the host's address and your deck."),
                  QStringLiteral("Connect"), parent),
      Text3(new QLineEdit(QStringLiteral("127.0.0.1"))), Label1(new QLabel)
{
    setObjectName(QStringLiteral("JoinDialog"));
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setFixedWidth(boxWidth(Text3, 26));
    addFieldAfterName(QStringLiteral("Host &address:"), Text3);
    Label1->setObjectName(QStringLiteral("Label1"));
    addStatusLine(Label1);
    connect(btnup[Action], &ImageButton::activated, this, &JoinDialog::requestConnection);
}

void JoinDialog::setConnecting(bool connecting)
{
    btnup[Action]->setEnabled(!connecting);
    btnup[SelectDeck]->setEnabled(!connecting);
    Text1->setReadOnly(connecting);
    Text3->setReadOnly(connecting);
    if (!connecting)
        Label1->hide();
}

void JoinDialog::showCountdown(int seconds)
{
    Label1->setText(QStringLiteral("Connecting...") + QString::number(seconds));
    Label1->show();
}

void JoinDialog::requestConnection()
{
    const QString name = Text1->text().trimmed();
    const QString address = Text3->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("You must enter a Name!"));
        return;
    }
    if (address.isEmpty()) {
        refuse(QStringLiteral("You must enter an IP Address!"));
        return;
    }
    if (Text2->text().isEmpty()) {
        refuse(QStringLiteral("You must select a Deck!"));
        return;
    }
    emit connectRequested(name, address, deckPath());
}

void JoinDialog::setAddress(const QString& address)
{
    Text3->setText(address);
}
