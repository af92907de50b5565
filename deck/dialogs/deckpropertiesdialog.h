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
    void Check1_Click();
    void Done_Click();
    // Shows the refusal and returns false while `Tsize` holds no number of at least 20.
    bool sizeAccepted();

    DeckHeader& m_deckProps;
    Prompter& m_prompter;
    QLineEdit* Tname;
    QLineEdit* Twho;
    QCheckBox* Check1;
    QLabel* Lclan;
    QComboBox* Cpick;
    QComboBox* Cmax;
    QLineEdit* Tsize;
    QCheckBox* Check2;
};
