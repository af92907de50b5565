#pragma once

#include "tablenet/windows/startdialog.h"

class QLabel;

// The host dialog, also the way into playing alone: name and deck, then Begin.
class HostDialog : public StartDialog
{
    Q_OBJECT
public:
    enum class Mode { Host, Solo };

    explicit HostDialog(Mode mode, QWidget* parent = nullptr);

    // Shows or hides "Waiting for opponent to connect...", and locks the name and deck while
    // shown.
    void setWaiting(bool waiting);

signals:
    // Name and deck are both given; `name` is trimmed.
    void beginRequested(const QString& name, const QString& deckPath);

private slots:
    void begin();

private:
    const Mode m_mode;
    QLabel* m_waitingLine;
};
