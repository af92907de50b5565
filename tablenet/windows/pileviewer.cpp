/*
 * Lays out the base pile viewer: a list on the left, and on the right a column of buttons that
 * subclasses add, with Close beneath. Subclasses fill the list through showNames and read the
 * choice with selectedRow. They also override moveUp and moveDown, which the arrows from addArrows
 * call; the base versions do nothing. Pointing at a line emits linePointedAt with its row.
 */
#include "tablenet/windows/pileviewer.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PileViewer::PileViewer(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("namesList"));
    // A whole stockpile may be listed: every line is one line high, which keeps a long list quick.
    m_names->setUniformItemSizes(true);
    m_names->setMinimumSize(260, 300);
    // The pointer moving over the lines reports each line it enters.
    m_names->viewport()->setMouseTracking(true);
    connect(m_names, &QListWidget::entered, this,
            [this](const QModelIndex& index) { emit linePointedAt(index.row()); });

    // At first the column holds only its stretch, so count() - 1 stays the stretch's index for
    // every later insert.
    m_buttonColumn = new QVBoxLayout;
    m_buttonColumn->addStretch();
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_names, 1);
    auto* side = new QVBoxLayout;
    side->addLayout(m_buttonColumn);
    side->addWidget(m_close);
    layout->addLayout(side);
}

QPushButton* PileViewer::addButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Above the stretch, so the buttons stand together at the top.
    m_buttonColumn->insertWidget(m_buttonColumn->count() - 1, button);
    return button;
}

void PileViewer::addArrows()
{
    auto* arrows = new QHBoxLayout;
    for (const auto& [name, arrow] : {std::pair{QStringLiteral("upButton"), Qt::UpArrow},
                                      {QStringLiteral("downButton"), Qt::DownArrow}}) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        // Auto-repeat lets a held arrow walk a card several rows, one move per repeat.
        button->setAutoRepeat(true);
        button->setMinimumSize(40, 32);
        arrows->addWidget(button);
        // The direction is captured per button, so one lambda serves both arrows.
        connect(button, &QToolButton::clicked, this,
                [this, up = arrow == Qt::UpArrow] { up ? moveUp() : moveDown(); });
    }
    m_buttonColumn->insertLayout(m_buttonColumn->count() - 1, arrows);
}

void PileViewer::showNames(const QStringList& names, int selected)
{
    // Only the lines that changed are touched: a move of one card in a long list stays quick.
    if (m_names->count() != names.size()) {
        m_names->clear();
        m_names->addItems(names);
    } else {
        for (int row = 0; row < names.size(); ++row) {
            if (m_names->item(row)->text() != names[row])
                m_names->item(row)->setText(names[row]);
        }
    }
    // Selection is always reset, so a caller passing no row ends with none selected.
    m_names->clearSelection();
    if (selected >= 0 && selected < m_names->count()) {
        m_names->setCurrentRow(selected);
        m_names->scrollToItem(m_names->item(selected));
    } else {
        // Any out-of-range row, including -1, leaves no current item.
        m_names->setCurrentRow(-1);
    }
}

QStringList PileViewer::shownNames() const
{
    QStringList names;
    names.reserve(m_names->count());
    for (int row = 0; row < m_names->count(); ++row)
        names.append(m_names->item(row)->text());
    return names;
}

int PileViewer::selectedRow() const
{
    const QList<QListWidgetItem*> selected = m_names->selectedItems();
    // A QListWidget selects one item at a time by default, so the first selected item is the
    // selection.
    return selected.isEmpty() ? -1 : m_names->row(selected.first());
}
