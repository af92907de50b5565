#include "tablenet/windows/opponentstatuswindow.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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

    QLabel* Loppo = makeLabel(opponent, this, QStringLiteral("Loppo"));
    QFont bold = Loppo->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Loppo->setFont(bold);
    Loppo->setAlignment(Qt::AlignCenter);

    auto* List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setMinimumSize(260, 220);
    List1->addItems(scrapheap);

    auto* counts = new QFormLayout;
    counts->addRow(makeLabel(QStringLiteral("Stockpile:"), this),
                   makeLabel(QString::number(stockCount), this, QStringLiteral("Lstock")));
    counts->addRow(makeLabel(QStringLiteral("Cards in Hand:"), this),
                   makeLabel(QString::number(handCount), this, QStringLiteral("Lhand")));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("bClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Loppo);
    layout->addWidget(makeLabel(QStringLiteral("Scrapheap"), this));
    layout->addWidget(List1, 1);
    layout->addLayout(counts);
    layout->addWidget(close, 0, Qt::AlignRight);
}
