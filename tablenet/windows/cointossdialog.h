#pragma once

#include <QDialog>

class QRadioButton;

// The host's call before the first turn: heads or tails. Closing it by its frame skips the toss.
class CoinTossDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CoinTossDialog(QWidget* parent = nullptr);

    bool headsCalled() const;

private:
    QRadioButton* m_heads;
    QRadioButton* m_tails;
};
