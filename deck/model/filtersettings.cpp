/*
 * Holds the dialog's list entries, keeps the affiliation ticks consistent, and turns a
 * FilterSettings record into a select statement over the card table. buildQuery collects one
 * condition text per chosen setting, in a fixed order, and joins them with " And ". Text values
 * are trimmed and quoted with their delimiter doubled, cost slots and options map to column names
 * through tables local to this file, and ticked affiliations become one bracketed group of Or
 * terms. With nothing chosen the query has no where clause and selects every card, sorted by main
 * type and card name.
 */
#include "deck/model/filtersettings.h"

#include <QStringList>

// Display order of the list, which differs from the enum order the flags are kept in; code that
// maps a row to a flag must go through the entry, not the row index.
const std::array<ListEntry<Affiliation>, affiliationCount> affiliationList = {{
    {"Inner Sphere (General)", Affiliation::InnerSphereGeneral},
    {"Clan (General)", Affiliation::ClanGeneral},
    {"Jade Falcon", Affiliation::JadeFalcon},
    {"Smoke Jaguar", Affiliation::SmokeJaguar},
    {"Wolf", Affiliation::Wolf},
    {"Ghost Bear", Affiliation::GhostBear},
    {"Steel Viper", Affiliation::SteelViper},
    {"Mercenary", Affiliation::Mercenary},
    {"Davion", Affiliation::Davion},
    {"Steiner", Affiliation::Steiner},
    {"Liao", Affiliation::Liao},
    {"Kurita", Affiliation::Kurita},
    {"Marik", Affiliation::Marik},
    {"St. Ives", Affiliation::StIves},
    {"Rasalhague", Affiliation::Rasalhague},
    {"Comstar", Affiliation::Comstar},
}};

const std::array<ListEntry<VudeOption>, vudeOptionCount> vudeOptionList = {{
    {"Missile", VudeOption::Missile},
    {"Jump", VudeOption::Jump},
    {"ECM", VudeOption::Ecm},
    {"NARC", VudeOption::Narc},
    {"Alpha Strike", VudeOption::AlphaStrike},
    {"Overheat", VudeOption::Overheat},
    {"Anti-Missile", VudeOption::AntiMissile},
    {"Immediate Deployment", VudeOption::ImmediateDeployment},
    {"Additional Deployment", VudeOption::AdditionalDeployment},
    {"Partial Damage to Target", VudeOption::PartialDamage},
    {"Armor Piercing", VudeOption::ArmorPiercing},
    {"C3 Computer", VudeOption::C3Computer},
}};

bool AffiliationTicks::isEmpty() const
{
    for (bool ticked : m_ticked) {
        if (ticked)
            return false;
    }
    return true;
}

// A general entry clears every tick before it is set; a specific one clears only the two general
// entries. Ticking Wolf then Clan (General) leaves only Clan (General); ticking Wolf then Davion
// leaves both.
void AffiliationTicks::tick(Affiliation entry)
{
    if (entry == Affiliation::InnerSphereGeneral || entry == Affiliation::ClanGeneral) {
        clear();
    } else {
        untick(Affiliation::InnerSphereGeneral);
        untick(Affiliation::ClanGeneral);
    }
    m_ticked[int(entry)] = true;
}

namespace {

// A value between the quotes that delimit it: a delimiter inside it is doubled, as the query
// dialect reads a doubled delimiter as one character of the value.
QString quoted(const QString& value, QChar quote)
{
    // Example: O'Brien with a single quote as delimiter becomes 'O''Brien'.
    QString doubled = value;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

QString singleQuoted(const QString& value)
{
    return quoted(value, u'\'');
}

QString doubleQuoted(const QString& value)
{
    return quoted(value, u'"');
}

bool chosen(const QString& value)
{
    // Surrounding blanks are ignored, so " All " still chooses nothing; the comparison is
    // case-sensitive.
    return value.trimmed() != FilterSettings::all;
}

QString speedName(const QString& speed)
{
    // The settings keep the speed as a letter while the query compares the Speed column with the
    // full word; any other text is passed through unchanged.
    if (speed == u"F")
        return QStringLiteral("Fast");
    if (speed == u"M")
        return QStringLiteral("Moderate");
    if (speed == u"S")
        return QStringLiteral("Slow");
    return speed;
}

// The option conditions in the order the query lists them.
constexpr std::array<ListEntry<VudeOption>, vudeOptionCount> optionColumns = {{
    {"Missile", VudeOption::Missile},
    {"Jump", VudeOption::Jump},
    {"ecm", VudeOption::Ecm},
    {"c3", VudeOption::C3Computer},
    {"alphastrike", VudeOption::AlphaStrike},
    {"Overheat", VudeOption::Overheat},
    {"narc", VudeOption::Narc},
    {"Antimissile", VudeOption::AntiMissile},
    {"imm", VudeOption::ImmediateDeployment},
    {"addi", VudeOption::AdditionalDeployment},
    {"edam", VudeOption::PartialDamage},
    {"ap", VudeOption::ArmorPiercing},
}};

// The specific affiliations in the order the group lists them, with their columns.
constexpr std::array<ListEntry<Affiliation>, 14> affiliationColumns = {{
    {"Ghost Bear", Affiliation::GhostBear},
    {"Wolf", Affiliation::Wolf},
    {"Liao", Affiliation::Liao},
    {"Marik", Affiliation::Marik},
    {"Kurita", Affiliation::Kurita},
    {"Ras", Affiliation::Rasalhague},
    {"Davion", Affiliation::Davion},
    {"Steiner", Affiliation::Steiner},
    {"St Ives", Affiliation::StIves},
    {"Smoke Jaguar", Affiliation::SmokeJaguar},
    {"Jade Falcon", Affiliation::JadeFalcon},
    {"Mercenary", Affiliation::Mercenary},
    {"Comstar", Affiliation::Comstar},
    {"Steel Viper", Affiliation::SteelViper},
}};

// Column names for the first six amount slots, indexed from AmountSlot Cost to TacticsCost; the
// blanks on both sides keep each column apart from its neighbours in the condition.
constexpr std::array<const char*, 6> costColumns = {" Cost ",  " CostA ", " CostM ",
                                                    " CostL ", " CostP ", " CostT "};

QString affiliationGroup(const AffiliationTicks& ticks)
{
    QString group;
    bool first = true;
    // Only the specific affiliations are listed here, in affiliationColumns order; the opening
    // bracket comes with the first ticked one. Wolf and Liao ticked give "( [Wolf] = True  Or
    // [Liao] = True " before the closing bracket.
    for (const auto& [column, entry] : affiliationColumns) {
        if (!ticks.isTicked(entry))
            continue;
        if (first)
            group += u'(';
        group += (first ? QStringLiteral(" [") : QStringLiteral(" Or [")) +
                 QString::fromLatin1(column) + QStringLiteral("] = True ");
        first = false;
    }
    // Because ticking a general entry clears all others, at most one of these applies and no
    // specific term precedes it, so its own bracket is the one the final ")" closes.
    if (ticks.isTicked(Affiliation::ClanGeneral))
        group += QStringLiteral(" ([Clan] = True ");
    if (ticks.isTicked(Affiliation::InnerSphereGeneral))
        group += QStringLiteral(" ([Isphere] = True ");
    return group + u')';
}

} // namespace

QString buildQuery(const FilterSettings& settings)
{
    const auto value = [](const QString& text) { return text.trimmed(); };
    QStringList conditions;
    if (chosen(settings.rarity))
        conditions << QStringLiteral(" Rarity = ") + singleQuoted(value(settings.rarity)) + u' ';
    if (chosen(settings.artist))
        conditions << QStringLiteral(" Artist = ") + singleQuoted(value(settings.artist)) + u' ';
    if (chosen(settings.mainType))
        conditions << QStringLiteral(" MainType = ") + doubleQuoted(value(settings.mainType)) +
                          u' ';
    if (chosen(settings.subType))
        conditions << QStringLiteral(" SubType = ") + doubleQuoted(value(settings.subType)) + u' ';
    if (chosen(settings.expansion))
        conditions << QStringLiteral(" Expansion = ") + doubleQuoted(value(settings.expansion)) +
                          u' ';
    if (chosen(settings.speed))
        conditions << QStringLiteral(" Speed = ") + doubleQuoted(speedName(value(settings.speed))) +
                          u' ';
    // Slots 0 to 5 are the costs; leftJustified pads a one-character operator to two, so "=" and
    // "3" give " Cost =  3 ".
    for (int slot = 0; slot < int(costColumns.size()); ++slot) {
        if (chosen(settings.amounts[slot]))
            conditions << QString::fromLatin1(costColumns[slot]) +
                              value(settings.operators[slot]).leftJustified(2) + u' ' +
                              value(settings.amounts[slot]) + u' ';
    }
    // Options are tested in the order of optionColumns, not enum or display order, so the
    // conditions follow the query's column list.
    for (const auto& [column, option] : optionColumns) {
        if (settings.options[int(option)])
            conditions << u' ' + QString::fromLatin1(column) + QStringLiteral(" = True ");
    }
    if (chosen(settings.mass))
        conditions << QStringLiteral(" Mass ") + value(settings.massOperator) +
                          value(settings.mass) + u' ';
    // Armor, structure and attack use the slots after the six costs; unlike the costs, their
    // operator is not padded.
    const auto amountCondition = [&](AmountSlot slot, const QString& column,
                                     const QString& between) {
        const int k = int(slot);
        if (chosen(settings.amounts[k]))
            conditions << column + value(settings.operators[k]) + between +
                              value(settings.amounts[k]) + u' ';
    };
    amountCondition(AmountSlot::Armor, QStringLiteral(" Armor "), QStringLiteral(" "));
    amountCondition(AmountSlot::Structure, QStringLiteral(" Structure "), QString());
    amountCondition(AmountSlot::Attack, QStringLiteral(" Attack "), QString());
    if (settings.uniqueMode == UniqueMode::UniqueOnly)
        conditions << QStringLiteral(" Unique = True ");
    else if (settings.uniqueMode == UniqueMode::NonUnique)
        conditions << QStringLiteral(" Unique = False ");
    if (chosen(settings.resourceType))
        conditions << QStringLiteral(" ResourceType = ") +
                          singleQuoted(value(settings.resourceType)) + u' ';
    // Nothing ticked under "Select Affilations" is refused by the dialog; it is no condition.
    if (settings.affiliationMode == AffiliationMode::Selected && !settings.affiliations.isEmpty())
        conditions << affiliationGroup(settings.affiliations);

    // Example: with only rarity Rare chosen the result is "select * from ironvale2 where  Rarity =
    // 'Rare'  order by [maintype],[card name]".
    QString sql = QStringLiteral("select * from ironvale2 ");
    if (!conditions.isEmpty())
        sql += QStringLiteral("where ") + conditions.join(QStringLiteral(" And "));
    return sql + QStringLiteral(" order by [maintype],[card name]");
}
