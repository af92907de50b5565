#pragma once

#include "carddata/deckfile.h"
#include "deck/model/quantityrules.h"

#include <QDialog>

class Prompter;
class QLabel;
class QLineEdit;
class QScrollBar;
struct Card;

// The card quantity dialog for one deck entry. After exec(), quantity() is the chosen count,
// or the old count when the dialog was closed by its close box.
class QuantityDialog : public QDialog
{
    Q_OBJECT
public:
    // `card` is the entry's card, `current` its count, `others` the copies of the rest of the
    // deck.
    QuantityDialog(const Card& card, int current, OtherCopies others, const DeckHeader& deckProps,
                   Prompter& prompter, QWidget* parent = nullptr);

    int quantity() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBarCount(int count);
    void limitBarStep();
    void showBarCount(int position);
    void applyTypedQuantity(const QString& text);
    void acceptQuantity();
    void warnOfDeckSize();

    QuantityRules m_rules;
    Prompter& m_prompter;
    int m_quantity;
    // A mouse button is down on the bar, stepping it on its own while held.
    bool m_barHeld = false;
    // A step of the bar went past the deck size and the user has not been told yet.
    bool m_sizeWarningOwed = false;
    QLabel* m_cardNameLabel;
    QLineEdit* m_quantityEdit;
    QScrollBar* m_quantityBar;
};
