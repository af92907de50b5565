/*
 * Works out the limits of the quantity dialog for one card and checks typed text against them. The
 * constructor fixes the per-card bound first and then the size cap, which depends on the start
 * value. clampedText reshapes text while it is typed, and acceptedQuantity applies the bound and
 * then the size cap when the dialog is confirmed.
 */
#include "deck/model/quantityrules.h"

#include "carddata/card.h"
#include "deck/model/deckrules.h"
#include "deck/model/decktexts.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

QuantityRules::QuantityRules(const Card& card, int current, OtherCopies others,
                             const DeckHeader& header)
    : m_current(current), m_bound(boundFor(card, header))
{
    // Example: with a size limit of 60 and 57 counted copies elsewhere, room is at most 3; if the
    // entry already holds 5 within the bound, the cap stays 5 so the current count is still
    // accepted.
    int room = DeckFile::maxCards - others.total;
    if (countsTowardDeckSize(card))
        room = std::min(room, header.maxSize - others.counted);
    m_sizeCap = std::max(startValue(), room);
}

int QuantityRules::boundFor(const Card& card, const DeckHeader& header)
{
    // A duplicate limit of 0 or less means no limit and is replaced by 100.
    int bound = header.maxCopies > 0 ? header.maxCopies : 100;
    if (card.id >= 236 && card.id <= 240)
        bound = 50;
    if (header.oneUnique == 1 && card.has(CardFlag::Unique))
        bound = 1;
    return bound;
}

int QuantityRules::startValue() const
{
    return std::clamp(m_current, 0, m_bound);
}

int QuantityRules::fittingValue(int value) const
{
    return std::min(value, m_sizeCap);
}

QString QuantityRules::clampedText(const QString& text) const
{
    const std::optional<int> number = wholeNumber(text);
    if (number && *number < 0)
        return QStringLiteral("0");
    if (number && *number > m_bound)
        return QString::number(m_bound);
    return text;
}

std::optional<int> QuantityRules::acceptedQuantity(const QString& text, QString* refusal) const
{
    if (text.trimmed().isEmpty()) {
        *refusal = QStringLiteral("You must enter a value!");
        return std::nullopt;
    }
    const std::optional<int> number = wholeNumber(text);
    if (!number || *number < 0 || *number > m_bound) {
        *refusal = QStringLiteral("Illegal Value!");
        return std::nullopt;
    }
    if (exceedsDeckSize(*number)) {
        *refusal = deckSizeExceededText();
        return std::nullopt;
    }
    return number;
}

std::optional<int> QuantityRules::wholeNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)[0-9]+\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern has already checked the form, so a failed conversion can only mean overflow; the
    // captured sign then picks the extreme.
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    return match.captured(1) == QLatin1String("-") ? std::numeric_limits<int>::min()
                                                   : std::numeric_limits<int>::max();
}
