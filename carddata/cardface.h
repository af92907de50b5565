#pragma once

#include "card.h"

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

// Everything the card detail panel shows of one card, worked out without any widget.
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

    static CardFace setupcard(const Card& card, PanelVariant variant);
};
