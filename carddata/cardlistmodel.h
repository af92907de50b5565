#pragma once

#include "carddata/card.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

// The lines of a card list, one row per card: the cards a query chose, in its order, narrowed
// by a search over each card's name and text. The texts are read once, when a search first
// needs them; narrowing never asks the database again.
class CardListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Every card's name and text by id.
    using TextReader = std::function<QHash<qint16, QString>()>;

    explicit CardListModel(QObject* parent = nullptr);

    // The cards chosen, in list order. The present search narrows them at once.
    void setLines(QList<CardLine> lines);
    void setTextReader(TextReader reader);
    // A card is shown when its name or text holds every word of `text`, without regard to
    // case. An empty search shows every chosen card.
    void setSearch(const QString& text);
    // The reading is otherwise left to the first search, whose key would then wait for it.
    void readTexts();

    qint16 id(int row) const;
    // The row that shows the card, or -1.
    int row(qint16 id) const;
    // The card of each row shown, row by row.
    QList<qint16> ids() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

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

    bool matches(int line, const QStringList& words) const;
    const QList<int>& shown() const { return m_steps.last().shown; }
    // The step of `search` grown from `from`: only the rows `from` shows can match it.
    Step narrowed(const Step& from, const QString& search) const;

    QList<CardLine> m_lines;
    QList<Step> m_steps;
    TextReader m_readTexts;
    bool m_textsRead = false;
    // Name and text of each card, case-folded, by id.
    QHash<qint16, QString> m_searchable;
};
