/*
 * Turns hand-written text into cards and decks, and builds fixed card lists from code. parseCards
 * reads blocks of "Column: value" lines separated by blank lines. It hands each line to applyField
 * and each finished block to finish, which checks the block's required fields and its id.
 * parseDeck reads "count id" lines and resolves each id against a CardDatabase. Both stop at the
 * first bad line with a message naming its line number, and write their output only on success.
 */
#include "tools/cardsource/cardsource.h"

#include "carddata/carddatabase.h"

#include <QHash>
#include <QStringList>

namespace {

// Returns true only when the value reads as an int. On failure, toInt leaves 0 in *number.
bool toNumber(const QString& value, int* number)
{
    bool ok = false;
    *number = value.toInt(&ok);
    return ok;
}

// Keys are the flag column names in lower case, so flag names match whatever their case.
QHash<QString, CardFlag> flagsByName()
{
    QHash<QString, CardFlag> flags;
    for (int i = 0; i < cardFlagCount; ++i)
        flags.insert(cardFlagColumn(CardFlag(i)).toLower(), CardFlag(i));
    return flags;
}

// Applies one "Column: value" line to a card; false when the column or value is not known.
bool applyField(Card& card, const QString& key, const QString& value, QString* problem)
{
    static const QHash<QString, CardFlag> flags = flagsByName();
    const QString column = key.toLower();
    // Both maps point into this card, so they are rebuilt on every call. Their keys are lower case
    // because column is.
    const QHash<QString, QString*> texts = {
        {"card name", &card.name},    {"expansion", &card.expansion},
        {"rarity", &card.rarity},     {"artist", &card.artist},
        {"maintype", &card.mainType}, {"subtype", &card.subType},
        {"cardtext", &card.cardText}, {"resourcetype", &card.resourceType},
        {"speed", &card.speed},
    };
    const QHash<QString, int*> numbers = {
        {"cost", &card.cost},     {"costa", &card.costA}, {"costm", &card.costM},
        {"costl", &card.costL},   {"costp", &card.costP}, {"costt", &card.costT},
        {"mass", &card.mass},     {"armor", &card.armor}, {"structure", &card.structure},
        {"attack", &card.attack},
    };
    if (column == "id") {
        int id = 0;
        // The range is checked before narrowing, so 40000 is refused rather than stored as a
        // wrapped value.
        if (!toNumber(value, &id) || id < -32768 || id > 32767) {
            *problem = QStringLiteral("the id \"%1\" is not a 16-bit number").arg(value);
            return false;
        }
        card.id = qint16(id);
    } else if (column == "littletext") {
        card.littleText = value;
        card.littleTextIsNull = false;
    } else if (column == "flags") {
        // Flags are comma separated and matched ignoring case and surrounding spaces, and empty
        // parts are skipped, so "A,, B," reads as A and B. Flags are only ever added, so several
        // flags lines accumulate.
        for (const QString& name : value.split(u',', Qt::SkipEmptyParts)) {
            const auto flag = flags.constFind(name.trimmed().toLower());
            if (flag == flags.constEnd()) {
                *problem = QStringLiteral("unknown flag \"%1\"").arg(name.trimmed());
                return false;
            }
            card.set(*flag);
        }
    } else if (texts.contains(column)) {
        *texts.value(column) = value;
    } else if (numbers.contains(column)) {
        // toNumber writes straight into the card field, leaving 0 there when the value is refused.
        if (!toNumber(value, numbers.value(column))) {
            *problem = QStringLiteral("\"%1\" is not a number").arg(value);
            return false;
        }
    } else {
        *problem = QStringLiteral("unknown column \"%1\"").arg(key);
        return false;
    }
    return true;
}

} // namespace

namespace CardSource {

bool parseCards(const QString& text, QList<Card>* cards, QString* error)
{
    QList<Card> result;
    // Maps each accepted id to the line its card began on, for the duplicate message.
    QHash<qint16, int> lineOfId;
    Card card;
    bool inCard = false;
    int cardLine = 0;
    QString lastKey;

    // Closes the current card. A blank line or the end of the text calls it, and it does nothing
    // between cards, so runs of blank lines are harmless.
    const auto finish = [&]() {
        if (!inCard)
            return true;
        if (card.name.isEmpty() || card.mainType.isEmpty()) {
            *error = QStringLiteral("line %1: a card needs at least a Card Name and a MainType")
                         .arg(cardLine);
            return false;
        }
        // A card without an id line keeps the id of a default Card, so two such cards are reported
        // as duplicates.
        if (lineOfId.contains(card.id)) {
            *error = QStringLiteral("line %1: id %2 is already used on line %3")
                         .arg(cardLine)
                         .arg(card.id)
                         .arg(lineOfId.value(card.id));
            return false;
        }
        lineOfId.insert(card.id, cardLine);
        result.append(card);
        // Each new card starts with sub type NA unless its block sets one.
        card = Card();
        card.subType = QStringLiteral("NA");
        inCard = false;
        return true;
    };

    card.subType = QStringLiteral("NA");
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        const int lineNumber = i + 1;
        // A comment is skipped without ending the card, so comments may sit inside a block.
        if (line.trimmed().startsWith(u'#'))
            continue;
        // trimmed() also strips a trailing carriage return, so CRLF text still gives blank lines
        // and clean values.
        if (line.trimmed().isEmpty()) {
            if (!finish())
                return false;
            continue;
        }
        // An indented line continues the card text on a new line.
        if (line.startsWith(u' ') && inCard &&
            lastKey.compare("cardtext", Qt::CaseInsensitive) == 0) {
            // For example, "cardtext: Fires twice." followed by "  Range 3" gives "Fires
            // twice.\nRange 3". An indented line after any other column is read as a normal line.
            card.cardText += u'\n' + line.trimmed();
            continue;
        }
        // Only the first colon splits, so values may contain colons. A colon at the very start
        // means an empty column name and is an error.
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0) {
            *error = QStringLiteral("line %1: expected \"Column: value\"").arg(lineNumber);
            return false;
        }
        if (!inCard) {
            inCard = true;
            cardLine = lineNumber;
        }
        lastKey = line.left(colon).trimmed();
        QString problem;
        if (!applyField(card, lastKey, line.mid(colon + 1).trimmed(), &problem)) {
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(problem);
            return false;
        }
    }
    // Closes a last card that has no blank line after it.
    if (!finish())
        return false;
    *cards = result;
    return true;
}

bool parseDeck(const QString& text, const CardDatabase& database, Deck* deck, QString* error)
{
    Deck result;
    // Clears any author a default Deck carries, so a file without an author line gives an empty
    // one.
    result.header.author.clear();
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int lineNumber = i + 1;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Prefixes match ignoring case, and 5 and 7 are their lengths. "NAME:  Red Fleet" gives
        // "Red Fleet".
        if (line.startsWith(QLatin1String("name:"), Qt::CaseInsensitive)) {
            result.header.deckName = line.mid(5).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("author:"), Qt::CaseInsensitive)) {
            result.header.author = line.mid(7).trimmed();
            continue;
        }
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        int count = 0;
        int id = 0;
        // A count below 1 is refused. Each entry takes its name from the database, not the file.
        if (parts.size() != 2 || !toNumber(parts[0], &count) || !toNumber(parts[1], &id) ||
            count < 1) {
            *error = QStringLiteral("line %1: expected \"count id\"").arg(lineNumber);
            return false;
        }
        const Card* card = database.card(qint16(id));
        if (!card) {
            *error = QStringLiteral("line %1: no card with id %2").arg(lineNumber).arg(id);
            return false;
        }
        // Repeated ids are not merged: "1 101" and "2 101" give two entries.
        result.entries.append(DeckEntry{card->id, qint16(count), card->name});
    }
    // entryCount counts lines, not copies, so the example above gives 2.
    result.header.entryCount = qint16(result.entries.size());
    *deck = result;
    return true;
}

QList<Card> syntheticCards(int count)
{
    static const QStringList mainTypes = {"'Vude",   "Vehicle", "Battle Armor",
                                          "Command", "Mission", "Box"};
    static const QStringList speeds = {"Fast", "Moderate", "Slow"};
    static const QStringList resources = {"A", "M", "L", "P", "T"};
    QList<Card> cards;
    cards.reserve(count);
    // Every value follows from i alone, so a given count always yields the same cards, with ids 1
    // to count. For example, i = 5 gives main type Box, sub type Pilot, cost 4, mass 45, speed
    // Slow and resource A.
    for (int i = 1; i <= count; ++i) {
        Card card;
        card.id = qint16(i);
        card.name = QStringLiteral("Synthetic Card %1").arg(i);
        card.expansion = QStringLiteral("Synthetic Set %1").arg(i % 7);
        card.rarity = QStringLiteral("Rarity %1").arg(i % 4);
        card.artist = QStringLiteral("Artist %1").arg(i % 50);
        card.mainType = mainTypes[i % mainTypes.size()];
        card.subType = (i % 5 == 0) ? QStringLiteral("Pilot") : QStringLiteral("NA");
        card.littleText = QStringLiteral("2x Laser, 1x Missile Rack");
        // Every third card has a NULL littletext.
        card.littleTextIsNull = (i % 3 == 0);
        card.cardText = QStringLiteral("Synthetic rules text for card %1. It is long enough to "
                                       "look like the text of a real card.")
                            .arg(i);
        // Stats cycle through ranges that start at -1: cost -1 to 7, armor -1 to 6, structure -1
        // to 4 and attack -1 to 8.
        card.cost = i % 9 - 1;
        card.costA = i % 2;
        card.costM = i % 3;
        card.costL = (i / 3) % 2;
        card.costP = (i / 5) % 2;
        card.costT = (i / 7) % 2;
        card.resourceType = resources[i % resources.size()];
        card.speed = speeds[i % speeds.size()];
        card.mass = 20 + (i % 17) * 5;
        card.armor = i % 8 - 1;
        card.structure = i % 6 - 1;
        card.attack = i % 10 - 1;
        // Because 31 and 11 are coprime, each flag is set on exactly one of any eleven consecutive
        // ids.
        for (int flag = 0; flag < cardFlagCount; ++flag)
            card.set(CardFlag(flag), (i * 31 + flag * 17) % 11 == 0);
        cards.append(card);
    }
    return cards;
}

QList<Card> edgeCards()
{
    const auto card = [](int id, const QString& name) {
        Card made;
        made.id = qint16(id);
        made.name = name;
        made.expansion = QStringLiteral("Edge Cases");
        made.rarity = QStringLiteral("Common");
        made.artist = QStringLiteral("Zoë Ångström");
        made.mainType = QStringLiteral("'Vude");
        made.subType = QStringLiteral("NA");
        made.cardText = QStringLiteral("Edge.");
        made.resourceType = QStringLiteral("A");
        made.speed = QStringLiteral("Moderate");
        return made;
    };

    Card longText = card(32000, QStringLiteral("Endless Chronicle"));
    longText.mainType = QStringLiteral("Command");
    QString text;
    for (int line = 0; text.size() < 20000; ++line)
        text += QStringLiteral("Line %1 of the chronicle: Ærøskøbing, Łódź, Волк, €%2.\n")
                    .arg(line, 5, 10, QLatin1Char('0'))
                    .arg(line % 97);
    // Truncating to 19999 and adding "!" makes the text exactly 20000 characters, with a marker at
    // the very end that shows whether all of it survived.
    text.truncate(19999);
    longText.cardText = text + QStringLiteral("!");

    // Latin-1 letters, letters beyond it and letters whose low byte is zero (U+0100, U+0400),
    // which text stored one byte a character cannot hold.
    Card accented = card(32001, QStringLiteral("Ānanda Łódź Sentinel"));
    accented.expansion = QStringLiteral("Édition Spéciale");
    accented.littleText = QStringLiteral("2x Лазер, 1x Ракета");
    accented.littleTextIsNull = false;
    accented.cardText = QStringLiteral("Ѐ, Ā and € mark it; «Ærø» too.");

    // These two cards tell a NULL littletext apart from an empty one.
    Card noWeapons = card(32002, QStringLiteral("Unarmed Courier"));
    noWeapons.littleTextIsNull = true;
    Card emptyWeapons = card(32003, QStringLiteral("Bare Frame"));
    emptyWeapons.littleText = QString::fromLatin1("");
    emptyWeapons.littleTextIsNull = false;

    // A negative id and stats down to -32768, the lowest 16-bit value, with two flags set.
    Card negative = card(-12, QStringLiteral("Negative Space"));
    negative.cost = -1;
    negative.costA = -2;
    negative.mass = -35;
    negative.armor = -1;
    negative.structure = -1;
    negative.attack = -32768;
    negative.set(CardFlag::Unique);
    negative.set(CardFlag::Mercenary);

    // The highest 16-bit id with every flag set. The card below has the lowest id and only the
    // shared defaults.
    Card highest = card(32767, QStringLiteral("Last Of All"));
    highest.cost = 32767;
    for (int flag = 0; flag < cardFlagCount; ++flag)
        highest.set(CardFlag(flag));
    Card lowest = card(-32768, QStringLiteral("First Of All"));

    return {longText, accented, noWeapons, emptyWeapons, negative, highest, lowest};
}

} // namespace CardSource
