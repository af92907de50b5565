#pragma once

#include "carddata/deckfile.h"
#include "deck/model/sampledraw.h"

#include <QDialog>

class Prompter;
class QListWidget;
class RandomSource;

// The sample draw: every copy of the deck, one line each, in the order a game's shuffle could
// give; the top lines are the opening draw.
class SampleDrawDialog : public QDialog
{
    Q_OBJECT
public:
    SampleDrawDialog(const QList<DeckEntry>& entries, RandomSource& random, Prompter& prompter,
                     QWidget* parent = nullptr);

    const SampleDraw& draw() const { return m_draw; }

signals:
    // A line was clicked: its card is to be shown.
    void cardChosen(qint16 id);

private:
    void shuffle();
    void copyToClipboard();

    SampleDraw m_draw;
    RandomSource& m_random;
    Prompter& m_prompter;
    QListWidget* m_drawList;
};
