#pragma once

#include <QString>

// What an operation came to: done, nothing to do, or refused with the text the player is shown.
// An operation is refused when the table no longer allows it, for instance because the peer
// changed it while the player answered the question that came before.
struct OperationResult
{
    enum class Kind { Done, Nothing, Refused };
    Kind kind = Kind::Done;
    QString refusal;

    static OperationResult nothing() { return {Kind::Nothing, {}}; }
    static OperationResult refused(const QString& text) { return {Kind::Refused, text}; }
};
