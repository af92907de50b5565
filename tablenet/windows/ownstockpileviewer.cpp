/*
 * Gives the player's own stockpile view buttons to restock, move to hand and scrap the selected
 * card, plus arrows to reorder. Each action goes through the held StockpileView and then redraws
 * from its names. Moving to hand may first ask a question, whose answer arrives later through a
 * callback.
 */
#include "tablenet/windows/ownstockpileviewer.h"

#include "tablenet/windows/questionboxes.h"

#include <QListWidget>
#include <QPushButton>

OwnStockpileViewer::OwnStockpileViewer(const StockpileView& view, QWidget* parent)
    : PileViewer(QStringLiteral("OwnStockpileViewer"), QStringLiteral("Viewing your Cards"), parent),
      m_view(view)
{
    connect(addButton(QStringLiteral("Restock"), QStringLiteral("restockButton")),
            &QPushButton::clicked, this, [this] { act(&StockpileView::restock); });
    connect(addButton(QStringLiteral("Move to Hand"), QStringLiteral("toHandButton")),
            &QPushButton::clicked, this, qOverload<>(&OwnStockpileViewer::moveToHand));
    connect(addButton(QStringLiteral("Scrap"), QStringLiteral("scrapButton")),
            &QPushButton::clicked, this, [this] { act(&StockpileView::scrap); });
    addArrows();
    refill();
}

void OwnStockpileViewer::refill()
{
    // The opponent may have taken the top card or reordered the stockpile: a row that now
    // shows another card must not stay selected, or the next button would act on that card.
    const QStringList names = m_view.names();
    showNames(names, names == shownNames() ? selectedRow() : -1);
}

// Takes a StockpileView member function so Restock and Scrap share the selection check and the
// redraw. Afterwards no row is selected.
void OwnStockpileViewer::act(void (StockpileView::*action)(int))
{
    const int row = selectedRow();
    if (row < 0)
        return;
    (m_view.*action)(row);
    showNames(m_view.names());
}

void OwnStockpileViewer::moveToHand()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // askYesNo returns at once, so row and card are copied into the callback. The pile may change
    // before the player answers.
    const PileCard card = m_view.card(row);
    const std::optional<QString> question = m_view.moveToHandQuestion();
    if (!question) {
        moveToHand(row, card, false);
        return;
    }
    QuestionBoxes::askYesNo(this, QuestionBoxes::title, *question, QMessageBox::Question,
                            [this, row, card](bool show) { moveToHand(row, card, show); });
}

void OwnStockpileViewer::moveToHand(int row, const PileCard& card, bool showOpponent)
{
    const OperationResult result = m_view.moveToHand(row, card, showOpponent);
    showNames(m_view.names());
    // The list is redrawn even on a refusal, before the warning, so it shows the view's real
    // state.
    if (result.kind == OperationResult::Kind::Refused)
        QuestionBoxes::warn(this, result.refusal);
}

void OwnStockpileViewer::moveUp()
{
    // up gives the card's new row, or a negative value when nothing moved. The selection follows
    // the card.
    const int moved = m_view.up(selectedRow());
    if (moved >= 0)
        showNames(m_view.names(), moved);
}

void OwnStockpileViewer::moveDown()
{
    const int moved = m_view.down(selectedRow());
    if (moved >= 0)
        showNames(m_view.names(), moved);
}
