#include "deck/windows/browserpanel.h"

#include "cardui/carddetailpanel.h"
#include "cardui/cardlistview.h"
#include "cardui/twips.h"
#include "deck/windows/cardsearchbox.h"

namespace {

constexpr int panelWidth = 3525;
constexpr int left = 90;
constexpr int listTop = 75;
constexpr int innerWidth = 3345;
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
    setFixedWidth(Twips::toPixels(panelWidth));
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_browser->setObjectName(QStringLiteral("browser"));
    m_detailPanel->setObjectName(QStringLiteral("detailPanel"));
    doResize();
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
    m_detailPanel->move(Twips::toPixels(left), faceTop);
    // The search box takes the top of the browser's place.
    const int searchHeight = m_searchBox->sizeHint().height();
    m_searchBox->setGeometry(Twips::toPixels(left), Twips::toPixels(listTop),
                             Twips::toPixels(innerWidth), searchHeight);
    const int listTopPixels =
        Twips::toPixels(listTop) + searchHeight + Twips::toPixels(gapBelowSearch);
    m_browser->setGeometry(Twips::toPixels(left), listTopPixels, Twips::toPixels(innerWidth),
                           faceTop - Twips::toPixels(gapAboveFace) - listTopPixels +
                               Twips::toPixels(listTop));
}
