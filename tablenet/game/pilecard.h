#pragma once

#include <QString>
#include <QtGlobal>

// One card in a pile or on the table. Records are values: a card that moves is copied whole.
struct PileCard
{
    // Names are stored fitted into this many characters.
    static constexpr int nameWidth = 40;

    qint16 id = 0;
    QString name; // 40 characters, padded with spaces
    qint16 owner = 0;
    qint16 damage = 0;
    qint16 construction = 0;
    qint16 general = 0;
    qint16 hidegeneral = 0;
    qint16 hdn = 0; // -1 face down, 0 face up

    friend bool operator==(const PileCard&, const PileCard&) = default;
};
