/*
 * Runs card queries against the database for the browser and keeps the text and lines of the last
 * query that succeeded. A failed query leaves both as they were and reports through the optional
 * error string.
 */
#include "deck/model/browserquery.h"

#include "carddata/carddatabase.h"
#include "deck/model/filtersettings.h"

BrowserQuery::BrowserQuery(const CardDatabase& cards, QString* error)
    : m_cards(cards), m_text(QString::fromLatin1(everyCard))
{
    // The constructor stores whatever lines come back even if the query fails; the caller learns
    // of the failure only through `error`.
    m_lines = m_cards.queryLines(m_text, error);
}

void BrowserQuery::showEveryCard(QString* error)
{
    QString failure;
    QList<CardLine> lines = m_cards.queryLines(QString::fromLatin1(everyCard), &failure);
    // Failure is known by a non-empty message, not by empty lines, which apply instead answers
    // with NoCards.
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return;
    }
    m_text = QString::fromLatin1(everyCard);
    m_lines = lines;
}

BrowserQuery::Outcome BrowserQuery::apply(const FilterSettings& settings, QString* error)
{
    const QString text = buildQuery(settings);
    QString failure;
    QList<CardLine> lines = m_cards.queryLines(text, &failure);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return Outcome::Failed;
    }
    if (lines.isEmpty())
        return Outcome::NoCards;
    m_text = text;
    m_lines = std::move(lines);
    return Outcome::Replaced;
}
