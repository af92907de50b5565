#pragma once

#include "tablenet/game/cardcommands.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The counters dialog of one table card: construction, damage and general counters, and whether
// the general counters show as "?". It works on the slot it was opened for however long it stays
// open, and stores only through "&Done"; the close box stores and sends nothing.
class CountersDialog : public QDialog
{
    Q_OBJECT

public:
    CountersDialog(CardCommands& commands, int slot, const QString& cardName,
                   QWidget* parent = nullptr);

    int slot() const { return m_slot; }
    QLineEdit* constructionBox() const { return Tc; }
    QLineEdit* damageBox() const { return Td; }
    QLineEdit* generalBox() const { return Tg; }
    QCheckBox* hideGeneralBox() const { return Xhide; }
    QPushButton* doneButton() const { return bOK; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    CardCommands& m_commands;
    const int m_slot;
    const CardCounterValues m_remembered;

    QLabel* Lname = nullptr;
    QLineEdit* Tc = nullptr;
    QLineEdit* Td = nullptr;
    QLineEdit* Tg = nullptr;
    QCheckBox* Xhide = nullptr;
    QPushButton* bOK = nullptr;
};
