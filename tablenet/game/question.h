#pragma once

#include <QString>

// What the window asks before it runs an operation: nothing, a yes/no question, or a line of
// text offered with a first answer. An operation the table does not allow at all is refused
// before anything is asked, with the text the player is shown.
struct Question
{
    enum class Kind { None, YesNo, Text, Refused };
    Kind kind = Kind::None;
    // The question, or the refusal.
    QString text;
    // The answer a text question offers at first.
    QString proposed;

    static Question yesNo(const QString& text) { return {Kind::YesNo, text, {}}; }
    static Question number(const QString& text, const QString& proposed)
    {
        return {Kind::Text, text, proposed};
    }
    static Question refused(const QString& text) { return {Kind::Refused, text, {}}; }
};
