/*
 * Shows one card's rules text, read-only, in a dialog of fixed size titled with the card's trimmed
 * name; its default Done button accepts it.
 */
#include "deck/windows/cardtextdialog.h"

#include "carddata/card.h"
#include "cardui/twips.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

CardTextDialog::CardTextDialog(const Card& card, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Card Text for ") + card.name.trimmed());

    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("cardText"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setPlainText(card.cardText);

    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);

    // The size is in twips, turned to pixels by Twips::toPixels; since it is fixed, long text
    // scrolls inside the box instead of the dialog growing.
    setFixedSize(Twips::toPixels(5895), Twips::toPixels(2550));
}
