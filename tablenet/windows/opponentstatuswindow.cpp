/*
 * Builds the Opponent Info dialog once, from values passed at construction: a large bold centred
 * name, the scrapheap list, and a form with the stockpile and hand counts. Close accepts the
 * dialog. Nothing here updates it later, so newer figures need a new window.
 */
#include "tablenet/windows/opponentstatuswindow.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every label in the window is made here, so peer text is always plain. An empty name leaves the
// object name empty.
QLabel* makeLabel(const QString& text, QWidget* parent, const QString& name = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // The opponent's name and card names come from the peer: never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

OpponentStatusWindow::OpponentStatusWindow(const QString& opponent, int stockCount, int handCount,
                 const QStringList& scrapheap, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OpponentStatusWindow"));
    setWindowTitle(QStringLiteral("Opponent Info"));

    QLabel* opponentName = makeLabel(opponent, this, QStringLiteral("opponentName"));
    QFont bold = opponentName->font();
    bold.setBold(true);
    // Scales the current point size by 1.3; for example, 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    opponentName->setFont(bold);
    opponentName->setAlignment(Qt::AlignCenter);

    auto* scrapheapList = new QListWidget(this);
    scrapheapList->setObjectName(QStringLiteral("scrapheapList"));
    scrapheapList->setUniformItemSizes(true);
    scrapheapList->setMinimumSize(260, 220);
    scrapheapList->addItems(scrapheap);

    auto* counts = new QFormLayout;
    counts->addRow(makeLabel(QStringLiteral("Stockpile:"), this),
                   makeLabel(QString::number(stockCount), this, QStringLiteral("stockCount")));
    counts->addRow(makeLabel(QStringLiteral("Cards in Hand:"), this),
                   makeLabel(QString::number(handCount), this, QStringLiteral("handCount")));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(opponentName);
    layout->addWidget(makeLabel(QStringLiteral("Scrapheap"), this));
    // Stretch factor 1 gives the list all spare height when the dialog grows.
    layout->addWidget(scrapheapList, 1);
    layout->addLayout(counts);
    layout->addWidget(close, 0, Qt::AlignRight);
}
