// The card filter's query with hostile choices: the texts of its lists come from the card
// database, which is the user's file, so any text may stand there. Whatever they hold, the
// query runs, and every card it finds has what the texts ask for.
//
// The input: a byte of modes, two bytes of affiliation ticks, two of 'Vude options, one byte per
// amount (its list item and operator), one for the mass, then the texts of expansion, main type,
// sub type, rarity, artist, resource type and speed, separated by NUL bytes.

#include "carddata/carddatabase.h"
#include "deck/model/filtersettings.h"
#include "fuzz/fuzzsupport.h"
#include "tools/cardsource/carddatabasewriter.h"

#include <cstddef>
#include <cstdint>

namespace {

CardDatabase* cards = nullptr;

const std::array<const char*, 6> operatorItems = {"=", "<>", "<=", ">=", "<", ">"};

QString operatorOf(quint8 byte)
{
    return QString::fromLatin1(operatorItems[(byte >> 5) % operatorItems.size()]);
}

// 0 is "All"; the lists hold the numbers 0 to 30, the mass list 5 to 100 in steps of 5.
QString amountOf(quint8 byte)
{
    const int item = byte & 31;
    return item == 0 ? FilterSettings::all : QString::number(item - 1);
}

QString massOf(quint8 byte)
{
    const int item = (byte & 31) % 21;
    return item == 0 ? FilterSettings::all : QString::number(item * 5);
}

FilterSettings settingsOf(const QByteArray& input)
{
    constexpr int fixed = 1 + 2 + 2 + amountSlotCount + 1;
    const QByteArray head = input.left(fixed).leftJustified(fixed, '\0');
    const auto byte = [&head](int at) { return quint8(head[at]); };
    FilterSettings settings;
    settings.uniqueMode = UniqueMode(byte(0) % 3);
    settings.affiliationMode = (byte(0) & 4) ? AffiliationMode::Selected : AffiliationMode::All;
    const int ticks = byte(1) | byte(2) << 8;
    for (int entry = 0; entry < affiliationCount; ++entry) {
        if (ticks & (1 << entry))
            settings.affiliations.tick(Affiliation(entry));
    }
    const int options = byte(3) | byte(4) << 8;
    for (int option = 0; option < vudeOptionCount; ++option)
        settings.options[option] = options & (1 << option);
    for (int slot = 0; slot < amountSlotCount; ++slot) {
        settings.amounts[slot] = amountOf(byte(5 + slot));
        settings.operators[slot] = operatorOf(byte(5 + slot));
    }
    settings.mass = massOf(byte(fixed - 1));
    settings.massOperator = operatorOf(byte(fixed - 1));

    const QList<QByteArray> texts = input.mid(fixed).split('\0');
    QString* const fields[] = {&settings.expansion, &settings.mainType, &settings.subType,
                               &settings.rarity,    &settings.artist,   &settings.resourceType,
                               &settings.speed};
    for (int at = 0; at < int(std::size(fields)) && at < texts.size(); ++at)
        *fields[at] = QString::fromUtf8(texts[at]);
    return settings;
}

bool matches(const QString& cardValue, const QString& chosen)
{
    const QString value = chosen.trimmed();
    return value == FilterSettings::all || cardValue.compare(value, Qt::CaseInsensitive) == 0;
}

QString speedName(const QString& speed)
{
    const QString value = speed.trimmed();
    if (value == u"F")
        return QStringLiteral("Fast");
    if (value == u"M")
        return QStringLiteral("Moderate");
    if (value == u"S")
        return QStringLiteral("Slow");
    return value;
}

void checkCard(const Card& card, const FilterSettings& s, const QString& sql)
{
    if (!matches(card.expansion, s.expansion) || !matches(card.mainType, s.mainType) ||
        !matches(card.subType, s.subType) || !matches(card.rarity, s.rarity) ||
        !matches(card.artist, s.artist) || !matches(card.resourceType, s.resourceType) ||
        !matches(card.speed, speedName(s.speed)))
        FuzzSupport::fail("every card found has the chosen texts", sql);
    if ((s.uniqueMode == UniqueMode::UniqueOnly && !card.has(CardFlag::Unique)) ||
        (s.uniqueMode == UniqueMode::NonUnique && card.has(CardFlag::Unique)))
        FuzzSupport::fail("every card found is unique as chosen", sql);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    QString error;
    CardDatabase sample;
    if (!sample.open(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), &error))
        FuzzSupport::fail("the sample card database opens", error);
    // A few dozen cards keep every run quick; they hold values of every list.
    const QString path = FuzzSupport::filePath(QStringLiteral("cards.db"));
    if (!writeCardDatabase(path, sample.cards().mid(0, 40), &error))
        FuzzSupport::fail("the small card database is written", error);
    cards = new CardDatabase;
    if (!cards->open(path, &error))
        FuzzSupport::fail("the small card database opens", error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FilterSettings settings =
        settingsOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString sql = buildQuery(settings);
    QString error;
    const QList<Card> found = cards->queryCards(sql, &error);
    if (!error.isEmpty())
        FuzzSupport::fail("the filter's query runs", sql + u'\n' + error);
    for (const Card& card : found)
        checkCard(card, settings, sql);
    return 0;
}
