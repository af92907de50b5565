/*
 * Holds one SampleDraw built from the deck's entries and shows its lines in a list. New Draw
 * reshuffles it with the RandomSource held by reference, and clicking a line emits cardChosen with
 * the id at that position in the draw's order. The random source and the prompter must outlive the
 * dialog.
 */
#include "deck/dialogs/sampledrawdialog.h"

#include "cardui/prompter.h"
#include "deck/model/decktexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SampleDrawDialog::SampleDrawDialog(const QList<DeckEntry>& entries, RandomSource& random,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_draw(entries), m_random(random), m_prompter(prompter),
      m_drawList(new QListWidget)
{
    setObjectName(QStringLiteral("SampleDrawDialog"));
    setWindowTitle(QStringLiteral("Sample Draw"));
    m_drawList->setObjectName(QStringLiteral("drawList"));
    connect(m_drawList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_drawList->row(item);
        // Rows are matched to the draw's order by index; the bound check drops any click that
        // matches no entry of the order.
        if (row >= 0 && row < m_draw.order().size())
            emit cardChosen(m_draw.order()[row].id);
    });

    auto* newDraw = new QPushButton(QStringLiteral("&New Draw"));
    newDraw->setObjectName(QStringLiteral("newDrawButton"));
    connect(newDraw, &QPushButton::clicked, this, &SampleDrawDialog::shuffle);
    auto* copy = new QPushButton(QStringLiteral("&Copy to Clipboard"));
    copy->setObjectName(QStringLiteral("copyButton"));
    connect(copy, &QPushButton::clicked, this, &SampleDrawDialog::copyToClipboard);
    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newDraw);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_drawList);
    layout->addLayout(buttons);
    resize(380, 420);

    // The dialog opens already showing a draw; this call comes last because shuffle fills the
    // list.
    shuffle();
}

void SampleDrawDialog::shuffle()
{
    m_draw.shuffle(m_random);
    // The old lines are cleared first so the list holds only the new order.
    m_drawList->clear();
    m_drawList->addItems(m_draw.lines());
}

void SampleDrawDialog::copyToClipboard()
{
    // The clipboard text comes from the draw itself, not from the list widget.
    QGuiApplication::clipboard()->setText(m_draw.clipboardText());
    m_prompter.message(deckBuilderCaption(), QStringLiteral("Sent to Clipboard!"),
                       Prompter::Icon::Information);
}
