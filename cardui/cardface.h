#pragma once

#include "carddata/card.h"

#include <QList>
#include <QString>

// The two programs show the panel slightly differently.
enum class PanelVariant { Table, DeckBuilder };

// One resource-cost badge: the amount and its resource letter.
struct CostBadge
{
    QString amount;
    QString letter;
};

// Everything the card detail panel shows of one card, worked out without any widget. A part
// that is not shown keeps an empty text.
struct CardFace
{
    QString name;
    QString expansion;
    QString rarity;
    QString artist;
    QString massLine;
    QString weapons;
    QString typeLine;
    QString text;
    bool costShown = false;
    QString cost;
    QList<CostBadge> badges;
    bool armorShown = false;
    QString armor;
    QString structure;
    bool attackShown = false;
    QString attack;
    bool speedShown = false;
    QString speed;

    // What the panel of this program shows of the card. Badges hold the resource costs above 0
    // in A, M, L, P, T order, filling the slots from the first.
    static CardFace of(const Card& card, PanelVariant variant);
};
