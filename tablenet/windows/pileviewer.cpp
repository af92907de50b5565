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
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // A whole stockpile may be listed: every line is one line high, which keeps a long list quick.
    List1->setUniformItemSizes(true);
    List1->setMinimumSize(260, 300);

    m_buttons = new QVBoxLayout;
    m_buttons->addStretch();
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("bClose"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List1, 1);
    auto* side = new QVBoxLayout;
    side->addLayout(m_buttons);
    side->addWidget(m_close);
    layout->addLayout(side);
}

QPushButton* PileViewer::addButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Above the stretch, so the buttons stand together at the top.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void PileViewer::addArrows()
{
    auto* arrows = new QHBoxLayout;
    for (const auto& [name, arrow] : {std::pair{QStringLiteral("bUp"), Qt::UpArrow},
                                      {QStringLiteral("bDown"), Qt::DownArrow}}) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setMinimumSize(40, 32);
        arrows->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, up = arrow == Qt::UpArrow] { up ? moveUp() : moveDown(); });
    }
    m_buttons->insertLayout(m_buttons->count() - 1, arrows);
}

void PileViewer::showNames(const QStringList& names, int selected)
{
    // Only the lines that changed are touched: a move of one card in a long list stays quick.
    if (List1->count() != names.size()) {
        List1->clear();
        List1->addItems(names);
    } else {
        for (int row = 0; row < names.size(); ++row) {
            if (List1->item(row)->text() != names[row])
                List1->item(row)->setText(names[row]);
        }
    }
    List1->clearSelection();
    if (selected >= 0 && selected < List1->count()) {
        List1->setCurrentRow(selected);
        List1->scrollToItem(List1->item(selected));
    } else {
        List1->setCurrentRow(-1);
    }
}

QStringList PileViewer::shownNames() const
{
    QStringList names;
    names.reserve(List1->count());
    for (int row = 0; row < List1->count(); ++row)
        names.append(List1->item(row)->text());
    return names;
}

int PileViewer::selectedRow() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}
