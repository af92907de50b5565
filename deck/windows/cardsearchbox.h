#pragma once

#include <QLineEdit>

// The box above the card browser that narrows it by card name or text as the user types.
// Escape empties it, and so shows every card the filter chose again; so does its clear button,
// shown while the box holds text.
class CardSearchBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit CardSearchBox(QWidget* parent = nullptr);

signals:
    // The box is on screen for the first time: a search may begin at any moment from now on.
    void firstShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_shown = false;
};
