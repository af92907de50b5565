#pragma once

#include "carddata/card.h"

#include <QList>
#include <QString>

class CardDatabase;
struct FilterSettings;

// The query behind the card browser and the lines it gives. It starts with every card and is
// replaced only by a filter that matches at least one card, so the browser is never emptied by
// a filter.
class BrowserQuery
{
public:
    // Every card, by main type and then name.
    static constexpr const char* everyCard =
        "select * from ironvale2 order by [MainType],[Card Name]";

    enum class Outcome { Replaced, NoCards, Failed };

    // Runs the query of every card.
    explicit BrowserQuery(const CardDatabase& cards, QString* error = nullptr);

    const QString& text() const { return m_text; }
    const QList<CardLine>& lines() const { return m_lines; }

    // Whether a filter narrows the cards.
    bool filtered() const { return m_text != QLatin1String(everyCard); }
    // Back to every card; on failure the present query stays and `error` says why.
    void showEveryCard(QString* error = nullptr);

    // Runs the filter's query. It takes the place of the present one only when it gives cards;
    // otherwise the present one stays, with its lines. On failure `error` says why.
    Outcome apply(const FilterSettings& settings, QString* error = nullptr);

private:
    const CardDatabase& m_cards;
    QString m_text;
    QList<CardLine> m_lines;
};
