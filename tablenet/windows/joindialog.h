#pragma once

#include "tablenet/windows/startdialog.h"

class QLabel;

// The join dialog: name, the host's address and a deck, then Connect. The same dialog resumes
// a game whose connection dropped: the player's name and deck are the game's, and only where
// the host is now may change, as it does when the host's machine changes its network.
class JoinDialog : public StartDialog
{
    Q_OBJECT
public:
    enum class Purpose { Join, Resume };

    explicit JoinDialog(Purpose purpose = Purpose::Join, QWidget* parent = nullptr);

    // While a join attempt runs, Connect and Select Deck are off and the name and address are
    // locked. Ending the attempt also hides the countdown.
    void setConnecting(bool connecting);
    // Shows "Connecting..." followed by the seconds left.
    void showCountdown(int seconds);
    void setAddress(const QString& address);

signals:
    // Name, address and deck are all given; `name` and `address` are trimmed.
    void connectRequested(const QString& name, const QString& address, const QString& deckPath);
    // Resuming: the address, trimmed, and the port are both given.
    void resumeRequested(const QString& address, quint16 port);

protected:
    void remember() const override;

private slots:
    void requestConnection();

private:
    const Purpose m_purpose;
    QLineEdit* m_addressBox;
    QLabel* m_countdownLine;
};
