#include "tablenet/windows/startmenu.h"

#include "cardui/headerband.h"
#include "tablenet/windows/imagebutton.h"

#include <QCloseEvent>
#include <QVBoxLayout>

StartMenu::StartMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartMenu"));
    setWindowTitle(QStringLiteral("Ironvale Internet Interface"));

    const QString labels[] = {QStringLiteral("Host a Game"), QStringLiteral("Join a Game"),
                              QStringLiteral("Quit"), QStringLiteral("Play Alone (Sample Draw)")};
    void (StartMenu::*const requests[])() = {&StartMenu::hostRequested, &StartMenu::joinRequested,
                                             &StartMenu::quitRequested, &StartMenu::soloRequested};

    auto* column = new QVBoxLayout;
    column->setContentsMargins(40, 22, 40, 24);
    column->setSpacing(10);
    // On screen Quit comes last, set apart; creating the buttons in screen order gives the
    // same order to the Tab key.
    for (Button index : {Host, Join, Solo, Quit}) {
        if (index == Quit)
            column->addSpacing(12);
        m_buttons[index] = new ImageButton(labels[index]);
        m_buttons[index]->setObjectName(QStringLiteral("button%1").arg(index));
        m_buttons[index]->setFixedHeight(40);
        connect(m_buttons[index], &ImageButton::activated, this, requests[index]);
        column->addWidget(m_buttons[index]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new HeaderBand(QStringLiteral("Ironvale: TCG"),
                                     QStringLiteral("Realtime Internet Interface")));
    layout->addLayout(column);

    setFixedSize(340, sizeHint().height());
}

void StartMenu::closeEvent(QCloseEvent* event)
{
    // The caller closes the menu itself when it opens a dialog; only the user's close quits.
    if (event->spontaneous())
        emit quitRequested();
    QWidget::closeEvent(event);
}
