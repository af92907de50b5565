/*
 * Builds the resume secret from the system's random generator and compares two secrets without
 * stopping at the first differing character.
 */
#include "tablenet/link/resumesecret.h"

#include "tablenet/link/linkframes.h"

#include <QRandomGenerator>

#include <array>

namespace ResumeSecret {

QString make()
{
    // Each word becomes eight hexadecimal digits, so secretLength / 8 words fill the secret
    // exactly.
    std::array<quint32, LinkFrames::secretLength / 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    QString secret;
    for (const quint32 word : words)
        secret += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return secret;
}

bool matches(const QString& secret, const QString& offered)
{
    if (secret.isEmpty() || secret.size() != offered.size())
        return false;
    // Differing bits are ORed in over the full length, so the result is zero only when every
    // character matches.
    char16_t difference = 0;
    for (qsizetype at = 0; at < secret.size(); ++at)
        difference |= secret[at].unicode() ^ offered[at].unicode();
    return difference == 0;
}

} // namespace ResumeSecret
