#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QDialog>
#include <QStringList>

class Prompter;
class QListWidget;

// The report window: the deck's report in a fixed-pitch list, with its three ways out: the
// printer (after a preview), a text file and the clipboard.
class DeckReportWindow : public QDialog
{
    Q_OBJECT
public:
    DeckReportWindow(const QList<DeckEntry>& entries, const CardLookup& lookup, Prompter& prompter,
                     QWidget* parent = nullptr);

    const QStringList& lines() const { return m_lines; }

private:
    void printReport();
    void sendToFile();
    void sendToClipboard();

    Prompter& m_prompter;
    QStringList m_lines;
    QListWidget* m_reportList;
};
