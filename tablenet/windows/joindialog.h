#pragma once

#include "tablenet/windows/startdialog.h"

class QLabel;

// The join dialog: name, the host's address and a deck, then Connect.
class JoinDialog : public StartDialog
{
    Q_OBJECT
public:
    explicit JoinDialog(QWidget* parent = nullptr);

    // While a join attempt runs, Connect and Select Deck are off and the name and address are
    // locked. Ending the attempt also hides the countdown.
    void setConnecting(bool connecting);
    // Shows "Connecting..." followed by the seconds left.
    void showCountdown(int seconds);
    void setAddress(const QString& address);

signals:
    // Name, address and deck are all given; `name` and `address` are trimmed.
    void connectRequested(const QString& name, const QString& address, const QString& deckPath);

protected:
    void remember() const override;

private slots:
    void requestConnection();

private:
    QLineEdit* m_addressBox;
    QLabel* m_countdownLine;
};
