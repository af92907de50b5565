#pragma once

#include <QLineEdit>

// The box above the card browser that narrows it by card name or text as the user types.
// Escape empties it, and so shows every card the filter chose again.
class CardSearchBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit CardSearchBox(QWidget* parent = nullptr);

signals:
    // The user is about to type: what the search reads can be read now, before the first key.
    void aboutToSearch();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
