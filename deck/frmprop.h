#pragma once

#include "deckfile.h"

#include <QDialog>

class Prompter;

// The deck properties dialog: name, author and construction settings of one deck. It edits
// the header handed to it; the close box leaves the header as it was.
class frmProp : public QDialog
{
    Q_OBJECT
public:
    frmProp(DeckHeader& deckProps, Prompter& prompter, QWidget* parent = nullptr);
};
