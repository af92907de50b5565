/*
 * Turns one Card into a single line of text, with the id first and the flags last, joined by '|',
 * so that two readings of a card can be compared as plain strings.
 */
#pragma once

#include "carddata/card.h"

#include <QStringList>

// Every field of a card in one text, so that two readings of a card compare at a glance.
inline QString described(const Card& card)
{
    // A null little text becomes "<null>", so it differs from an empty one. The flags are written
    // in hexadecimal, so flags 255 read "ff". Every other number is written in decimal.
    return QStringList{QString::number(card.id),
                       card.name,
                       card.expansion,
                       card.rarity,
                       card.artist,
                       card.mainType,
                       card.subType,
                       card.littleTextIsNull ? QStringLiteral("<null>") : card.littleText,
                       card.cardText,
                       QString::number(card.cost),
                       QString::number(card.costA),
                       QString::number(card.costM),
                       QString::number(card.costL),
                       QString::number(card.costP),
                       QString::number(card.costT),
                       card.resourceType,
                       card.speed,
                       QString::number(card.mass),
                       QString::number(card.armor),
                       QString::number(card.structure),
                       QString::number(card.attack),
                       QString::number(card.flags, 16)}
        .join(QLatin1Char('|'));
}
