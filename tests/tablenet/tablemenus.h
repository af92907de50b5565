#pragma once

#include "tablenet/windows/tablewindow.h"
#include "tablenet/game/game.h"
#include "tablenet/windows/tablesurface.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

// The player's hand on the table window's two menus.
namespace TableMenus {

// Clicks the entry (its name or its text) of a shown menu, as the pointer does.
inline void pick(QMenu* menu, const QString& entry)
{
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == entry || action->text() == entry)
            chosen = action;
    }
    QVERIFY2(chosen, qPrintable(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

// A right press on a card's face; when it opens the card menu, `meanwhile` runs while it is
// open and then `entry` is chosen. Whether the menu opened.
inline bool useCardMenu(TableWindow& board, const GameState& state, int slot, const QString& entry,
                        const std::function<void()>& meanwhile = {})
{
    bool opened = false;
    QTimer chooser;
    chooser.setSingleShot(true);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = menu == board.cardMenu();
        if (meanwhile)
            meanwhile();
        pick(menu, entry);
    });
    chooser.start(0);
    const TableSlot& card = *state.table().slot(slot);
    const QPoint face = board.table()->toScreen(QPoint(card.x + 300, card.y + 400));
    QTest::mousePress(board.table(), Qt::RightButton, {}, face);
    QTest::mouseRelease(board.table(), Qt::RightButton, {}, face);
    // The menu pops up without holding up the press; the entry is chosen once it is up.
    for (int round = 0; chooser.isActive() && round < 100; ++round)
        QTest::qWait(10);
    return opened;
}

// A press on the own stockpile picture, then the Stockpile menu's `entry`.
inline void useStockpileMenu(TableWindow& board, const GameState& state, const QString& entry)
{
    const QRect own = state.ownsStockpile(true) ? board.boardLayout().lowerStockpile
                                                : board.boardLayout().upperStockpile;
    QTest::mouseClick(board.table(), Qt::LeftButton, {}, board.table()->toScreen(own.center()));
    QTRY_VERIFY(board.stockpileMenu()->isVisible());
    pick(board.stockpileMenu(), entry);
}

} // namespace TableMenus
