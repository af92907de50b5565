#pragma once

#include <QDialog>

struct Card;

// The card text viewer: the rules text of one card in a larger box than the card face has.
class FrmText : public QDialog
{
    Q_OBJECT
public:
    explicit FrmText(const Card& card, QWidget* parent = nullptr);
};
