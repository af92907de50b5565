#pragma once

#include "carddata/card.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

// The lines of a card list, one row per card: the cards a query chose, in its order or sorted
// by a column, narrowed by a search over each card's name and text. The texts are read once, a
// part at a time, ahead of the search; narrowing never asks the database again. Beside the
// name, a row shows its card's type, cost and expansion: read for the rows on screen, a
// screenful in one read, and for every card at once by the first sort that needs them.
class CardListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, TypeColumn, CostColumn, ExpansionColumn, ColumnCount };

    // The name and text of the next few cards by id, each call the part after the one before;
    // an empty part once every card has been read.
    using TextReader = std::function<QHash<qint16, QString>()>;
    // The main type, cost and expansion of the cards with these ids, or of every card when
    // none is named.
    using ColumnReader = std::function<QList<Card>(const QList<qint16>& ids)>;

    explicit CardListModel(QObject* parent = nullptr);

    // The cards chosen, in list order. The present search narrows them at once.
    void setLines(QList<CardLine> lines);
    void setTextReader(TextReader reader);
    // Where the type, cost and expansion come from.
    void setColumnReader(ColumnReader reader);
    // A card is shown when its name or text holds every word of `text`, without regard to
    // case. An empty search shows every chosen card. Until every text is read, a card whose
    // text is not is looked for by its name; the search is made again once the last is in.
    void setSearch(const QString& text);
    // Reads the texts a part at each pass of the event loop, so that no key and no click waits
    // for all of them. A search that comes before any part reads the first itself and starts
    // the rest.
    void readTextsAhead();

    qint16 id(int row) const;
    // The row that shows the card, or -1.
    int row(qint16 id) const;
    // The card of each row shown, row by row.
    QList<qint16> ids() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By a column, equal keys by name, equal names in the query's order; a column out of range
    // (-1) gives the query's own order back. The order holds for the lines a filter brings.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The last text is in: the rows shown are those the search gives over every card's text.
    void textsRead();

private:
    // One search typed so far and the rows it shows. Each step's search begins with the one
    // before it, so each shows a part of the rows before it.
    struct Step
    {
        QString search;
        QStringList words;
        // Indexes into m_lines, in order.
        QList<int> shown;
    };

    // The rows of every line in the order chosen, then those the search shows of them.
    void rebuildSteps();
    QList<int> sortedLines() const;
    struct Columns
    {
        bool known = false; // whether the card table holds the card
        QString mainType;
        int cost = -1;
        QString expansion;
    };
    // The columns of the card, read with those of the rows after `row` that are not read yet;
    // nullptr without a reader.
    const Columns* columnsOf(int row) const;
    void readAllColumns();
    // Whether a part came in; an empty one means every text is read.
    bool readPart();
    void readPartAhead();
    // The present search once more, from every line, over the texts as they are now.
    void searchAgain();
    bool matches(int line, const QStringList& words) const;
    const QList<int>& shown() const { return m_steps.last().shown; }
    // The step of `search` grown from `from`: only the rows `from` shows can match it, and they
    // hold the words of `from` already.
    Step narrowed(const Step& from, const QString& search) const;

    QList<CardLine> m_lines;
    QList<Step> m_steps;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    ColumnReader m_readColumns;
    bool m_allColumnsRead = false;
    // The columns read so far, by id.
    mutable QHash<qint16, Columns> m_columns;
    TextReader m_readTexts;
    QTimer m_readAhead;
    bool m_textsRead = false;
    // Name and text of each card read so far, case-folded, at its id taken as an unsigned
    // number: a place for every id a card can have, so that a narrowing finds each line's text
    // without a lookup. Null where no text is read; empty until the first part.
    std::vector<QString> m_searchable;
};
