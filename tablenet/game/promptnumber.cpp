#include "tablenet/game/promptnumber.h"

#include <QRegularExpression>

#include <cmath>

namespace PromptNumber {

std::optional<double> read(const QString& answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = leading.match(answer);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // A number too long for a double is still a very large number, not none.
    return ok || std::isinf(value) ? value : 0.0;
}

} // namespace PromptNumber
