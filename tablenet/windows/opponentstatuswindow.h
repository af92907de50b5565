#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

// "Opponent Info": the opponent's name, scrapheap, and how many cards his stockpile and hand
// hold, as his last status answer gave them.
class OpponentStatusWindow : public QDialog
{
    Q_OBJECT

public:
    OpponentStatusWindow(const QString& opponent, int stockCount, int handCount, const QStringList& scrapheap,
            QWidget* parent = nullptr);
};
