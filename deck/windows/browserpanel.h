#pragma once

#include <QFrame>
#include <QList>

class CardDetailPanel;
class CardListView;
class CardSearchBox;

// The raised panel along the main window's right edge: the search box and the card browser
// above the card detail panel. The card face keeps its size and sits at the bottom; the browser
// takes the rest.
class BrowserPanel : public QFrame
{
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget* parent = nullptr);

    CardSearchBox* searchBox() const { return m_searchBox; }
    CardListView* browser() const { return m_browser; }
    CardDetailPanel* detailPanel() const { return m_detailPanel; }
    // Once the browser has its model: the names take what the other columns leave.
    void fitColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void doResize();

    CardSearchBox* m_searchBox;
    CardListView* m_browser;
    CardDetailPanel* m_detailPanel;
    // The type, cost and expansion columns' widths.
    QList<int> m_columnWidths;
};
