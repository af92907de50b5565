#pragma once

#include <QFrame>

class CardDetailPanel;
class CardList;

// The raised panel along the main window's right edge: the card browser above the card detail
// panel. The card face keeps its size and sits at the bottom; the browser takes the rest.
class BrowserPanel : public QFrame
{
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget* parent = nullptr);

    CardList* browser() const { return List1; }
    CardDetailPanel* detailPanel() const { return Picture1; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void doResize();

    CardList* List1;
    CardDetailPanel* Picture1;
};
