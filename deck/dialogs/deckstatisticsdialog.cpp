/*
 * Counts the deck once, as the dialog opens, and lays the result out as a grid of captioned
 * counters beside a StatsChart drawn from the same count; nothing updates while the dialog is
 * open.
 */
#include "deck/dialogs/deckstatisticsdialog.h"

#include "deck/dialogs/statschart.h"
#include "deck/model/deckstats.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeckStatisticsDialog::DeckStatisticsDialog(const QList<DeckEntry>& entries,
                                           const CardLookup& lookup, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DeckStatisticsDialog"));
    setWindowTitle(QStringLiteral("Deck Stats"));

    // Every label and the chart below read this one count, so they agree.
    const DeckStats stats = DeckStats::count(entries, lookup);

    auto* counters = new QFrame;
    counters->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(counters);
    grid->setHorizontalSpacing(16);
    for (int i = 0; i < DeckStats::counterCount; ++i) {
        auto* caption = new QLabel(DeckStats::caption(i));
        auto* value = new QLabel(QString::number(stats.counter(i)));
        value->setObjectName(QStringLiteral("counter%1").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for five digits keeps the values in one right-aligned column whatever their size.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        // The totals stand apart from the counters they sum up.
        if (i == 3 || i == 9 || i >= 10) {
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            value->setFont(bold);
        }
        // Counter i sits on grid row i, caption on the left and value on the right.
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }

    // StatsChart stores its own copies of the two maps, so it does not depend on stats, which ends
    // with the constructor.
    auto* chart = new StatsChart(stats.copiesByCost(), stats.copiesByType());

    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    // Enter presses Done.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(counters);
    // Only the chart takes extra width when the dialog grows.
    body->addWidget(chart, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
}
