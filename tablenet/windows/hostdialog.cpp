#include "tablenet/windows/hostdialog.h"

#include "tablenet/windows/imagebutton.h"

#include <QLabel>
#include <QLineEdit>

HostDialog::HostDialog(Mode mode, QWidget* parent)
    : StartDialog(mode == Mode::Solo ? QStringLiteral("Play Alone (Sample Draw)")
                                     : QStringLiteral("Host Game"),
                  QStringLiteral("Enter your name and choose the deck you will play."),
                  QStringLiteral("Begin"), parent),
      Lwait(new QLabel(QStringLiteral("Waiting for opponent to connect...")))
{
    setObjectName(QStringLiteral("HostDialog"));
    Lwait->setObjectName(QStringLiteral("Lwait"));
    addStatusLine(Lwait);
    connect(btnup[Action], &ImageButton::activated, this, &HostDialog::begin);
}

void HostDialog::setWaiting(bool waiting)
{
    Lwait->setVisible(waiting);
    // The name and deck the opponent will meet are fixed once the host waits for him.
    Text1->setReadOnly(waiting);
    btnup[SelectDeck]->setEnabled(!waiting);
}

void HostDialog::begin()
{
    const QString name = Text1->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("You must enter a Name!"));
        return;
    }
    if (Text2->text().isEmpty()) {
        refuse(QStringLiteral("You must select a Deck!"));
        return;
    }
    emit beginRequested(name, deckPath());
}
