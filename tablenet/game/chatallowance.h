#pragma once

#include <QtGlobal>

// How much of the opponent's chat the table takes in: an allowance of characters that fills at
// a steady rate up to a ceiling, and that every chat line from the opponent draws on. Two people
// chatting fast, and the lines the opponent's table sends for its actions (a whole stockpile
// scrapped sends a line per card at once), stay far inside it. A peer that floods uses it up;
// its chat lines are then left out until a quarter of the allowance has come back, so what its
// text costs this table stays bounded whatever it sends.
class ChatAllowance
{
public:
    // Room for about a quarter of a million characters at once: a couple of thousand lines of
    // actions, or over a hundred of the longest chat lines.
    static constexpr qint64 ceiling = 256 * 1024;
    // One of the longest chat lines a second, or some fifteen lines of actions: many times what
    // two people type or a game's actions announce.
    static constexpr qint64 refillPerSecond = 2 * 1024;
    // What every line costs beyond its characters: the chat and its pane keep some for each.
    static constexpr qint64 costPerLine = 64;

    enum class Verdict {
        Shown,
        // The first line left out: the player is told once that lines are left out.
        FirstLeftOut,
        LeftOut,
    };

    // A chat line of `characters` characters arriving at `nowMilliseconds` on a steady clock.
    Verdict take(qint64 characters, qint64 nowMilliseconds);

private:
    // In thousandths of a character.
    qint64 m_left = ceiling * 1000;
    qint64 m_lastMilliseconds = 0;
    bool m_started = false;
    bool m_leavingOut = false;
};
