#pragma once

#include <QDialog>

struct Card;

// The card text viewer: the rules text of one card in a larger box than the card face has.
class CardTextDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CardTextDialog(const Card& card, QWidget* parent = nullptr);
};
