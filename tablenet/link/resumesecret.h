#pragma once

#include <QString>

// The secret two tables agree on when a game starts, so that after a drop only the player who
// held the seat can take it back. It comes from the system's source of randomness, never from
// the game's own (seeded, and seen through its dice and shuffles).
namespace ResumeSecret {

// 128 random bits as lower-case hexadecimal digits.
QString make();
// Compares in a time that does not depend on where the texts first differ, so a stranger
// cannot find the secret digit by digit from how long a refusal takes.
bool matches(const QString& secret, const QString& offered);

} // namespace ResumeSecret
