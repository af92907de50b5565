#pragma once

#include <QString>

#include <array>

// The entries of the filter's affiliation list, in the order the filter keeps their flags.
enum class Affiliation : int {
    Liao,
    GhostBear,
    Wolf,
    SmokeJaguar,
    StIves,
    Mercenary,
    Steiner,
    Kurita,
    Marik,
    Davion,
    JadeFalcon,
    Rasalhague,
    Comstar,
    SteelViper,
    ClanGeneral,
    InnerSphereGeneral,
};
constexpr int affiliationCount = int(Affiliation::InnerSphereGeneral) + 1;

// The 'Vude options, in the order the filter keeps their flags.
enum class VudeOption : int {
    Missile,
    Narc,
    AlphaStrike,
    Ecm,
    ArmorPiercing,
    Jump,
    AntiMissile,
    ImmediateDeployment,
    AdditionalDeployment,
    PartialDamage,
    Overheat,
    C3Computer,
};
constexpr int vudeOptionCount = int(VudeOption::C3Computer) + 1;

// The rows of amount and operator lists: the six costs, then armor, structure and attack.
enum class AmountSlot : int {
    Cost,
    AssemblyCost,
    MunitionsCost,
    LogisticsCost,
    PoliticsCost,
    TacticsCost,
    Armor,
    Structure,
    Attack,
};
constexpr int amountSlotCount = int(AmountSlot::Attack) + 1;

enum class UniqueMode { AllCards, UniqueOnly, NonUnique };
enum class AffiliationMode { All, Selected };

// One entry of a check-box list as the dialog shows it, top to bottom.
template <typename Entry> struct ListEntry
{
    const char* text;
    Entry entry;
};

// The affiliation list from top to bottom: the two general entries first.
extern const std::array<ListEntry<Affiliation>, affiliationCount> affiliationList;
// The 'Vude option list from top to bottom.
extern const std::array<ListEntry<VudeOption>, vudeOptionCount> vudeOptionList;

// The ticked entries of the affiliation list. A general entry ("Clan (General)" or "Inner
// Sphere (General)") is never ticked together with any other entry: ticking one clears what
// cannot stand beside it, so the query built from the ticks always reads one way.
class AffiliationTicks
{
public:
    bool isTicked(Affiliation entry) const { return m_ticked[int(entry)]; }
    bool isEmpty() const;
    void tick(Affiliation entry);
    void untick(Affiliation entry) { m_ticked[int(entry)] = false; }
    void clear() { m_ticked = {}; }

private:
    std::array<bool, affiliationCount> m_ticked{};
};

// The choices of the card filter dialog. Texts are the trimmed texts of the lists; "All"
// chooses no condition. Amounts and the mass are "All" or a decimal number, and operators one of
// "=", "<>", "<=", ">=", "<", ">", as the dialog's lists give them. A default record is the
// dialog as it opens: every list at its first item, nothing ticked.
struct FilterSettings
{
    static inline const QString all = QStringLiteral("All");

    QString expansion = all;
    QString mainType = all;
    QString subType = all;
    QString rarity = all;
    QString artist = all;
    UniqueMode uniqueMode = UniqueMode::AllCards;
    QString resourceType = all;
    AffiliationTicks affiliations;
    AffiliationMode affiliationMode = AffiliationMode::All;
    std::array<QString, amountSlotCount> amounts = filled(all);
    std::array<QString, amountSlotCount> operators = filled(QStringLiteral("="));
    // "All", "F", "M" or "S".
    QString speed = all;
    QString mass = all;
    QString massOperator = QStringLiteral("=");
    std::array<bool, vudeOptionCount> options{};

    QString& amount(AmountSlot slot) { return amounts[int(slot)]; }
    QString& comparison(AmountSlot slot) { return operators[int(slot)]; }
    bool& option(VudeOption option) { return options[int(option)]; }

private:
    static std::array<QString, amountSlotCount> filled(const QString& text)
    {
        std::array<QString, amountSlotCount> texts;
        texts.fill(text);
        return texts;
    }
};

// The browser's query for these choices, in the programs' query dialect. A value holding the
// quote that delimits it has that quote doubled, so it neither breaks the query nor changes what
// it selects.
QString buildQuery(const FilterSettings& settings);
