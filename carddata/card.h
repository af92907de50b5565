#pragma once

#include <QString>
#include <QtGlobal>

// The yes/no columns of the card table, in the order the database lists them.
enum class CardFlag : int {
    Unique,
    Unit,
    Banned,
    BeginInPlay,
    Missile,
    Jump,
    Ecm,
    Narc,
    AlphaStrike,
    Overheat,
    Antimissile,
    Imm,
    Addi,
    Edam,
    Ap,
    C3,
    Isphere,
    Clan,
    JadeFalcon,
    SmokeJaguar,
    Wolf,
    GhostBear,
    SteelViper,
    Davion,
    Steiner,
    Liao,
    Kurita,
    Marik,
    StIves,
    Ras,
    Comstar,
    Mercenary,
};

constexpr int cardFlagCount = int(CardFlag::Mercenary) + 1;

// The column name of a flag in the card table ("Jade Falcon", "banned", ...).
QString cardFlagColumn(CardFlag flag);

// One row of the card table. Text values are already trimmed of surrounding blanks.
struct Card
{
    qint16 id = 0;
    QString name;
    QString expansion;
    QString rarity;
    QString artist;
    QString mainType;
    QString subType;
    QString littleText;
    bool littleTextIsNull = true;
    QString cardText;
    int cost = -1;
    int costA = 0;
    int costM = 0;
    int costL = 0;
    int costP = 0;
    int costT = 0;
    QString resourceType;
    QString speed;
    int mass = 0;
    int armor = -1;
    int structure = -1;
    int attack = -1;
    quint64 flags = 0;

    bool has(CardFlag flag) const { return flags & (quint64(1) << int(flag)); }
    void set(CardFlag flag, bool on = true)
    {
        const quint64 bit = quint64(1) << int(flag);
        flags = on ? (flags | bit) : (flags & ~bit);
    }
};

// What a list of cards shows of a card, and the card it stands for.
struct CardLine
{
    qint16 id = 0;
    QString name;
};
