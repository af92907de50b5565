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
    QLineEdit* constructionBox() const { return m_constructionBox; }
    QLineEdit* damageBox() const { return m_damageBox; }
    QLineEdit* generalBox() const { return m_generalBox; }
    QCheckBox* hideGeneralBox() const { return m_hideGeneralBox; }
    QPushButton* doneButton() const { return m_doneButton; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    CardCommands& m_commands;
    const int m_slot;
    const CardCounterValues m_remembered;

    QLabel* m_cardName = nullptr;
    QLineEdit* m_constructionBox = nullptr;
    QLineEdit* m_damageBox = nullptr;
    QLineEdit* m_generalBox = nullptr;
    QCheckBox* m_hideGeneralBox = nullptr;
    QPushButton* m_doneButton = nullptr;
};
