#include "deck/windows/browserpanel.h"

#include "carddata/cardlistmodel.h"
#include "cardui/carddetailpanel.h"
#include "cardui/cardlistview.h"
#include "cardui/twips.h"
#include "deck/windows/cardsearchbox.h"

#include <QHeaderView>

namespace {

constexpr int panelWidth = 3525;
constexpr int left = 90;
constexpr int listTop = 75;
constexpr int faceHeight = 4965;
// When the panel is too low for both, the browser keeps a usable height and the card face runs
// past the bottom instead.
constexpr int lowestFaceTop = 300;
constexpr int squeezedFaceTop = 900;
constexpr int gapAboveFace = 100;
constexpr int gapBelowSearch = 45;

} // namespace

BrowserPanel::BrowserPanel(QWidget* parent)
    : QFrame(parent), m_searchBox(new CardSearchBox(this)), m_browser(new CardListView(this)),
      m_detailPanel(new CardDetailPanel(PanelVariant::DeckBuilder, this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // The names keep the width they had alone; the type, cost and expansion beside them widen
    // the panel, so that none is cut short.
    const int average = m_browser->fontMetrics().averageCharWidth();
    m_columnWidths = {13 * average, 6 * average, 18 * average};
    int columns = 0;
    for (int width : std::as_const(m_columnWidths))
        columns += width;
    setFixedWidth(Twips::toPixels(panelWidth) + columns);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_browser->setObjectName(QStringLiteral("browser"));
    m_detailPanel->setObjectName(QStringLiteral("detailPanel"));
    doResize();
}

void BrowserPanel::fitColumns()
{
    QHeaderView* header = m_browser->horizontalHeader();
    header->setMinimumSectionSize(3 * m_browser->fontMetrics().averageCharWidth());
    header->setSectionResizeMode(CardListModel::NameColumn, QHeaderView::Stretch);
    for (int column = CardListModel::TypeColumn; column < CardListModel::ColumnCount; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, m_columnWidths.value(column - CardListModel::TypeColumn));
    }
}

void BrowserPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    doResize();
}

void BrowserPanel::doResize()
{
    int faceTop = height() - Twips::toPixels(faceHeight);
    if (faceTop < Twips::toPixels(lowestFaceTop))
        faceTop = Twips::toPixels(squeezedFaceTop);
    // The card face keeps its size, in the middle of the panel.
    m_detailPanel->move((width() - m_detailPanel->width()) / 2, faceTop);
    // The search box takes the top of the browser's place.
    const int searchHeight = m_searchBox->sizeHint().height();
    const int innerPixels = width() - 2 * Twips::toPixels(left);
    m_searchBox->setGeometry(Twips::toPixels(left), Twips::toPixels(listTop), innerPixels,
                             searchHeight);
    const int listTopPixels =
        Twips::toPixels(listTop) + searchHeight + Twips::toPixels(gapBelowSearch);
    m_browser->setGeometry(Twips::toPixels(left), listTopPixels, innerPixels,
                           faceTop - Twips::toPixels(gapAboveFace) - listTopPixels +
                               Twips::toPixels(listTop));
}
