/*
 * Builds the host's heads-or-tails call: two radio buttons in a fixed-size column over a single Ok
 * button, which accepts the dialog; the caller reads the choice through headsCalled.
 */
#include "tablenet/windows/cointossdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CoinTossDialog::CoinTossDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CoinTossDialog"));
    setWindowTitle(QStringLiteral("Heads or Tails?"));
    m_heads = new QRadioButton(QStringLiteral("Heads"));
    m_tails = new QRadioButton(QStringLiteral("Tails"));
    m_heads->setChecked(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heads);
    layout->addWidget(m_tails);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CoinTossDialog::headsCalled() const
{
    // The two buttons share a parent and so exclude each other, and heads starts checked; false
    // therefore means tails.
    return m_heads->isChecked();
}
