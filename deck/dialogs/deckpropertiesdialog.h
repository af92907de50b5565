#pragma once

#include "carddata/deckfile.h"

#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The deck properties dialog: name, author and construction settings of one deck. It edits
// the header handed to it; the close box leaves the header as it was.
class DeckPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    DeckPropertiesDialog(DeckHeader& deckProps, Prompter& prompter, QWidget* parent = nullptr);

    // The close box and Escape: closing is refused while the deck size is too small.
    void reject() override;

private:
    void load();
    void updateHouseChoice();
    void acceptProperties();
    // Shows the refusal and returns false while the deck size box holds no number of at least 20.
    bool sizeAccepted();

    DeckHeader& m_deckProps;
    Prompter& m_prompter;
    QLineEdit* m_deckNameEdit;
    QLineEdit* m_authorEdit;
    QCheckBox* m_universalRulesCheck;
    QLabel* m_houseLabel;
    QComboBox* m_houseChoice;
    QComboBox* m_copyLimitChoice;
    QLineEdit* m_maxSizeEdit;
    QCheckBox* m_oneUniqueCheck;
};
