/*
 * Lays out the panel in twips turned into pixels: the card detail panel sits a fixed height above
 * the bottom edge, and the card list fills the space from the top down to just above it. The
 * layout runs once on construction and again after every resize.
 */
#include "deck/browserpanel.h"

#include "carddata/carddetailpanel.h"
#include "carddata/cardlist.h"
#include "carddata/twips.h"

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

} // namespace

BrowserPanel::BrowserPanel(QWidget* parent)
    : QFrame(parent), List1(new CardList(this)),
      Picture1(new CardDetailPanel(PanelVariant::DeckBuilder, this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedWidth(Twips::toPixels(panelWidth));
    List1->setObjectName(QStringLiteral("List1"));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Places both children at once, so they have their places before the first resize event
    // arrives.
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
    // For example, a height of 5000 twips gives a face top of 35, below 300, so the face moves
    // down to 900 and the list keeps 800 twips.
    if (faceTop < Twips::toPixels(lowestFaceTop))
        faceTop = Twips::toPixels(squeezedFaceTop);
    Picture1->move(Twips::toPixels(left), faceTop);
    List1->setGeometry(Twips::toPixels(left), Twips::toPixels(listTop), Twips::toPixels(innerWidth),
                       faceTop - Twips::toPixels(gapAboveFace));
}
