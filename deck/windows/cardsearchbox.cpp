#include "deck/windows/cardsearchbox.h"

#include <QKeyEvent>

CardSearchBox::CardSearchBox(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Search card names and text"));
    setClearButtonEnabled(true);
}

void CardSearchBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit aboutToSearch();
}

void CardSearchBox::keyPressEvent(QKeyEvent* event)
{
    // An empty box leaves Escape to whoever else wants it.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
