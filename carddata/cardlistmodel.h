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

    // The chosen cards before the search narrows them.
    int chosenCount() const { return int(m_lines.size()); }
    qint16 id(int row) const;
    // The card of each row shown, row by row.
    QList<qint16> ids() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool matches(int line) const;
    // The rows shown as the chosen lines narrowed by the search; only `candidates` can match.
    void narrow(const QList<int>& candidates);
    QList<int> everyLine() const;

    QList<CardLine> m_lines;
    // Indexes into m_lines of the rows shown, in order.
    QList<int> m_shown;
    TextReader m_readTexts;
    bool m_textsRead = false;
    // Name and text of each card, case-folded, by id.
    QHash<qint16, QString> m_searchable;
    // The present search, case-folded and trimmed, and its words.
    QString m_search;
    QStringList m_words;
};
