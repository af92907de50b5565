/*
 * Builds the card filter dialog and turns its controls into FilterSettings. Most general lists
 * come from lookup-table queries, and each query that fails is collected and reported once when
 * the dialog is built. The 'Mechs tab opens only while the type is 'Vude. The two amount tabs fill
 * shared operator and amount arrays indexed by slot. Ticked affiliations live in m_ticks, and the
 * checklist only mirrors them. Ok passes settings() to BrowserQuery::apply, and the dialog closes
 * only when the query was replaced.
 */
#include "deck/dialogs/cardfilterdialog.h"

#include "carddata/carddatabase.h"
#include "cardui/prompter.h"
#include "deck/model/browserquery.h"
#include "deck/model/decktexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These values are the tab indices in the order the constructor adds the tabs, so reordering the
// addTab calls means reordering these.
enum Tab { AffiliationTab, MechsTab, CostTab, ArmorTab };

// Indexed by slot number: amountTab reads amountLabels[slot], so the order must follow
// AmountSlot's.
const std::array<const char*, amountSlotCount> amountLabels = {
    "Cost",         "Assembly Cost", "Munitions Cost", "Logistics Cost", "Politics Cost",
    "Tactics Cost", "Armor",         "Structure",      "Attack"};

QStringList operatorItems()
{
    // "=" comes first because resetFilter puts every operator list back on index 0.
    return {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<="),
            QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral(">")};
}

QStringList amountItems()
{
    // "All" heads the list, followed by 0 through 30: 32 items, with index 0 being "All" for
    // resetFilter.
    QStringList items{FilterSettings::all};
    for (int amount = 0; amount <= 30; ++amount)
        items.append(QString::number(amount));
    return items;
}

QStringList massItems()
{
    // "All", then 5, 10 and so on up to 100: 21 items.
    QStringList items{FilterSettings::all};
    for (int mass = 5; mass <= 100; mass += 5)
        items.append(QString::number(mass));
    return items;
}

QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString chosenText(const QComboBox* list)
{
    // The trimmed text is exactly what settings() stores and what updateMechsTab compares.
    return list->currentText().trimmed();
}

template <typename Entry, std::size_t count>
void fillCheckList(QListWidget* list, const std::array<ListEntry<Entry>, count>& entries)
{
    // The items are added in array order, so a row number is also an index into the array.
    // tickAffiliation, showAffiliationTicks and settings() rely on this to map a row back to its
    // entry.
    for (const auto& entry : entries) {
        auto* item = new QListWidgetItem(QString::fromLatin1(entry.text), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

} // namespace

CardFilterDialog::CardFilterDialog(const CardDatabase& cards, BrowserQuery& browserSet,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_cards(cards), m_browserSet(browserSet), m_prompter(prompter),
      m_unique(new QButtonGroup(this)), m_tabs(new QTabWidget),
      m_affiliationMode(new QButtonGroup(this)), m_affiliationChecklist(new QListWidget),
      m_vudeOptionChecklist(new QListWidget)
{
    setObjectName(QStringLiteral("CardFilterDialog"));
    setWindowTitle(QStringLiteral("Card Filter"));

    m_tabs->setObjectName(QStringLiteral("tabs"));
    // The tabs are built before generalFrame, so m_tabs already holds the 'Mechs tab by the time
    // updateMechsTab is connected to the type list.
    m_tabs->addTab(affiliationTab(), QStringLiteral("Affiliation"));
    m_tabs->addTab(mechsTab(), QStringLiteral("'Mechs"));
    m_tabs->addTab(amountTab(AmountSlot::Cost, AmountSlot::TacticsCost), QStringLiteral("Cost"));
    m_tabs->addTab(amountTab(AmountSlot::Armor, AmountSlot::Attack),
                   QStringLiteral("&Armor/Struct/Attack"));
    // The tab starts disabled because the type list starts on "All". updateMechsTab opens it when
    // 'Vude is chosen.
    m_tabs->setTabEnabled(MechsTab, false);
    m_tabs->setCurrentIndex(AffiliationTab);

    auto* ok = new QPushButton(QStringLiteral("&Ok"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    ok->setObjectName(QStringLiteral("okButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    reset->setObjectName(QStringLiteral("resetButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CardFilterDialog::applyFilter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &CardFilterDialog::resetFilter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(reset);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(generalFrame());
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its layout needs, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // generalFrame, run just above, is where lookupItems fills m_unreadTables. That is why this
    // check comes after the layout is built, and why one message names every table that failed.
    if (!m_unreadTables.isEmpty()) {
        const QFileInfo file(m_cards.path());
        m_prompter.message(
            cardFilterTitle(),
            QStringLiteral("The card database \"%1\" in the folder \"%2\" cannot give every "
                           "choice list of the card filter: %3. Those lists offer only \"All\".")
                .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()),
                     m_unreadTables.join(QStringLiteral("; "))),
            Prompter::Icon::Warning);
    }
}

QComboBox* CardFilterDialog::addChoice(const QString& name, const QStringList& items)
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

QStringList CardFilterDialog::lookupItems(const QString& list, const QString& table,
                                          const QString& query)
{
    QString error;
    // Even on an error, "All" still heads whatever values came back, so the list stays usable.
    const QStringList values = m_cards.queryTexts(query, &error);
    if (!error.isEmpty())
        m_unreadTables.append(
            QStringLiteral("the %1 list from the table \"%2\" (%3)").arg(list, table, error));
    return QStringList{FilterSettings::all} + values;
}

QWidget* CardFilterDialog::generalFrame()
{
    QStringList expansions = lookupItems(
        QStringLiteral("Expansion"), QStringLiteral("lkpExpansion"),
        QStringLiteral("select distinct expansion from lkpExpansion order by expansion"));
    // "All" heads the list whatever the names: the filter starts on it.
    std::sort(expansions.begin() + 1, expansions.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_expansionChoice = addChoice(QStringLiteral("expansionChoice"), expansions);
    m_rarityChoice =
        addChoice(QStringLiteral("rarityChoice"),
                  lookupItems(QStringLiteral("Rarity"), QStringLiteral("lkpRarity"),
                              QStringLiteral("select distinct rarity from lkpRarity order "
                                             "by rarity")));
    // Fixed lists that are not read from the database.
    m_resourceTypeChoice =
        addChoice(QStringLiteral("resourceTypeChoice"),
                  {FilterSettings::all, QStringLiteral("A"), QStringLiteral("M"),
                   QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("L")});
    m_artistChoice =
        addChoice(QStringLiteral("artistChoice"),
                  lookupItems(QStringLiteral("Artist"), QStringLiteral("lkpArtist"),
                              QStringLiteral("select distinct artist from lkpArtist order "
                                             "by artist")));
    m_typeChoice = addChoice(QStringLiteral("typeChoice"),
                             {FilterSettings::all, QStringLiteral("'Vude"),
                              QStringLiteral("Battle Armor"), QStringLiteral("Command"),
                              QStringLiteral("Mission"), QStringLiteral("Vehicle")});
    // This query has no "order by", so sub types appear in whatever order the query returns them.
    m_subTypeChoice =
        addChoice(QStringLiteral("subTypeChoice"),
                  lookupItems(QStringLiteral("Sub Type"), QStringLiteral("lkpSubType"),
                              QStringLiteral("select Subtype from lkpSubType")));
    // The connection is made after the list is filled, so filling it does not run updateMechsTab.
    connect(m_typeChoice, &QComboBox::currentIndexChanged, this, &CardFilterDialog::updateMechsTab);

    auto* frame = new QGroupBox(QStringLiteral(" General "));
    auto* grid = new QGridLayout(frame);
    const std::array<std::pair<const char*, QComboBox*>, 6> rows = {
        {{"Expansion", m_expansionChoice},
         {"Rarity", m_rarityChoice},
         {"Resource Type", m_resourceTypeChoice},
         {"Artist", m_artistChoice},
         {"Type", m_typeChoice},
         {"Sub Type", m_subTypeChoice}}};
    for (int row = 0; row < int(rows.size()); ++row) {
        grid->addWidget(plainLabel(QString::fromLatin1(rows[row].first)), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }

    auto* unique = new QGroupBox(QStringLiteral("Unique?"));
    auto* uniqueLayout = new QVBoxLayout(unique);
    const std::array<std::pair<const char*, const char*>, 3> modes = {
        {{"All Cards", "allCardsButton"},
         {"Unique Only", "uniqueOnlyButton"},
         {"Non-unique", "nonUniqueButton"}}};
    for (int mode = 0; mode < int(modes.size()); ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(modes[mode].first));
        button->setObjectName(QString::fromLatin1(modes[mode].second));
        // Each button's id is its position in modes, and settings() casts checkedId() to
        // UniqueMode. The order of modes must therefore match UniqueMode's values.
        m_unique->addButton(button, mode);
        uniqueLayout->addWidget(button);
    }
    m_unique->button(int(UniqueMode::AllCards))->setChecked(true);
    // The Unique? box spans all six rows in the third column.
    grid->addWidget(unique, 0, 2, int(rows.size()), 1, Qt::AlignTop);
    return frame;
}

QWidget* CardFilterDialog::affiliationTab()
{
    auto* all = new QRadioButton(QStringLiteral("All"));
    auto* select = new QRadioButton(QStringLiteral("Select Affilations"));
    all->setObjectName(QStringLiteral("allAffiliationsButton"));
    select->setObjectName(QStringLiteral("selectAffiliationsButton"));
    // The ids are the AffiliationMode values that settings() reads back through checkedId().
    m_affiliationMode->addButton(all, int(AffiliationMode::All));
    m_affiliationMode->addButton(select, int(AffiliationMode::Selected));
    all->setChecked(true);
    // idClicked fires only on a user click, not on setChecked, so resetFilter calls
    // affiliationModeChanged itself.
    connect(m_affiliationMode, &QButtonGroup::idClicked, this,
            &CardFilterDialog::affiliationModeChanged);

    m_affiliationChecklist->setObjectName(QStringLiteral("affiliationChecklist"));
    fillCheckList(m_affiliationChecklist, affiliationList);
    // The checklist stays disabled until "Select Affilations" is chosen.
    m_affiliationChecklist->setEnabled(false);
    // itemChanged also fires when a check state changes. showAffiliationTicks blocks it, so
    // redrawing does not call tickAffiliation again.
    connect(m_affiliationChecklist, &QListWidget::itemChanged, this,
            &CardFilterDialog::tickAffiliation);

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* modes = new QHBoxLayout;
    modes->addWidget(all);
    modes->addWidget(select);
    modes->addStretch();
    layout->addLayout(modes);
    layout->addWidget(m_affiliationChecklist);
    return tab;
}

QWidget* CardFilterDialog::mechsTab()
{
    m_speedChoice =
        addChoice(QStringLiteral("speedChoice"), {FilterSettings::all, QStringLiteral("F"),
                                                  QStringLiteral("M"), QStringLiteral("S")});
    m_massOperatorChoice = addChoice(QStringLiteral("massOperatorChoice"), operatorItems());
    m_massChoice = addChoice(QStringLiteral("massChoice"), massItems());
    m_vudeOptionChecklist->setObjectName(QStringLiteral("vudeOptionChecklist"));
    fillCheckList(m_vudeOptionChecklist, vudeOptionList);

    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->addWidget(plainLabel(QStringLiteral("Speed")), 0, 0);
    grid->addWidget(m_speedChoice, 0, 1);
    grid->addWidget(plainLabel(QStringLiteral("Mass")), 1, 0);
    grid->addWidget(m_massOperatorChoice, 1, 1);
    grid->addWidget(m_massChoice, 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("\"Vude Options")), 2, 0, 1, 3);
    grid->addWidget(m_vudeOptionChecklist, 3, 0, 1, 3);
    return tab;
}

QWidget* CardFilterDialog::amountTab(AmountSlot first, AmountSlot last)
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    // Only slots first through last are filled here. resetFilter and settings() dereference every
    // slot, so the ranges of all amountTab calls together must cover each slot.
    for (int slot = int(first); slot <= int(last); ++slot) {
        m_operatorChoices[slot] =
            addChoice(QStringLiteral("operatorChoice%1").arg(slot), operatorItems());
        m_amountChoices[slot] =
            addChoice(QStringLiteral("amountChoice%1").arg(slot), amountItems());
        const int row = slot - int(first);
        grid->addWidget(plainLabel(QString::fromLatin1(amountLabels[slot])), row, 0);
        grid->addWidget(m_operatorChoices[slot], row, 1);
        grid->addWidget(m_amountChoices[slot], row, 2);
    }
    // An empty stretching row below the last slot keeps the rows packed at the top.
    grid->setRowStretch(int(last) - int(first) + 1, 1);
    return tab;
}

void CardFilterDialog::updateMechsTab()
{
    // Compares against the 'Vude item's text exactly, so renaming that item means changing this
    // string.
    const bool vude = chosenText(m_typeChoice) == u"'Vude";
    m_tabs->setTabEnabled(MechsTab, vude);
    // Leaving 'Vude switches to the Affiliation tab from any other tab, the Cost tabs included,
    // not only from 'Mechs.
    if (!vude && m_tabs->currentIndex() != AffiliationTab)
        m_tabs->setCurrentIndex(AffiliationTab);
}

void CardFilterDialog::affiliationModeChanged()
{
    const bool select = m_affiliationMode->checkedId() == int(AffiliationMode::Selected);
    // Going back to "All" clears every tick, so a later switch to "Select" starts with none.
    // Switching to "Select" keeps m_ticks as it is.
    if (!select) {
        m_ticks.clear();
        showAffiliationTicks();
    }
    m_affiliationChecklist->setEnabled(select);
}

void CardFilterDialog::tickAffiliation(QListWidgetItem* item)
{
    const Affiliation entry = affiliationList[m_affiliationChecklist->row(item)].entry;
    if (item->checkState() == Qt::Checked)
        m_ticks.tick(entry);
    else
        m_ticks.untick(entry);
    // The rows are redrawn from m_ticks after each change, so they show what m_ticks holds rather
    // than what was clicked.
    showAffiliationTicks();
}

void CardFilterDialog::showAffiliationTicks()
{
    // Without the blocker, each setCheckState would raise itemChanged and re-enter
    // tickAffiliation.
    const QSignalBlocker quiet(m_affiliationChecklist);
    for (int row = 0; row < m_affiliationChecklist->count(); ++row)
        m_affiliationChecklist->item(row)->setCheckState(
            m_ticks.isTicked(affiliationList[row].entry) ? Qt::Checked : Qt::Unchecked);
    m_affiliationChecklist->viewport()->update();
}

void CardFilterDialog::resetFilter()
{
    // Index 0 is "All" in each choice list and "=" in the mass operator list.
    for (QComboBox* list :
         {m_expansionChoice, m_rarityChoice, m_resourceTypeChoice, m_artistChoice, m_typeChoice,
          m_subTypeChoice, m_speedChoice, m_massOperatorChoice, m_massChoice})
        list->setCurrentIndex(0);
    for (int slot = 0; slot < amountSlotCount; ++slot) {
        m_operatorChoices[slot]->setCurrentIndex(0);
        m_amountChoices[slot]->setCurrentIndex(0);
    }
    m_unique->button(int(UniqueMode::AllCards))->setChecked(true);
    m_affiliationMode->button(int(AffiliationMode::All))->setChecked(true);
    // setChecked does not emit idClicked, so the mode change is applied here to clear the ticks
    // and disable the checklist.
    affiliationModeChanged();
    for (int row = 0; row < m_vudeOptionChecklist->count(); ++row)
        m_vudeOptionChecklist->item(row)->setCheckState(Qt::Unchecked);
}

FilterSettings CardFilterDialog::settings() const
{
    FilterSettings settings;
    settings.expansion = chosenText(m_expansionChoice);
    settings.mainType = chosenText(m_typeChoice);
    settings.rarity = chosenText(m_rarityChoice);
    settings.artist = chosenText(m_artistChoice);
    settings.subType = chosenText(m_subTypeChoice);
    settings.resourceType = chosenText(m_resourceTypeChoice);
    settings.massOperator = chosenText(m_massOperatorChoice);
    settings.mass = chosenText(m_massChoice);
    settings.speed = chosenText(m_speedChoice);
    // Row r holds vudeOptionList[r], as fillCheckList added them.
    for (int row = 0; row < m_vudeOptionChecklist->count(); ++row)
        settings.option(vudeOptionList[row].entry) =
            m_vudeOptionChecklist->item(row)->checkState() == Qt::Checked;
    for (int slot = 0; slot < amountSlotCount; ++slot) {
        settings.amounts[slot] = chosenText(m_amountChoices[slot]);
        settings.operators[slot] = chosenText(m_operatorChoices[slot]);
    }
    // A mode is always checked, since affiliationTab checks "All" from the start and resetFilter
    // checks it again.
    settings.affiliationMode = AffiliationMode(m_affiliationMode->checkedId());
    settings.affiliations = m_ticks;
    settings.uniqueMode = UniqueMode(m_unique->checkedId());
    return settings;
}

void CardFilterDialog::applyFilter()
{
    const FilterSettings chosen = settings();
    // Selecting affiliations with none ticked is refused before any query runs.
    if (chosen.affiliationMode == AffiliationMode::Selected && chosen.affiliations.isEmpty()) {
        m_prompter.message(cardFilterTitle(), QStringLiteral("You must select an Affiliation!"),
                           Prompter::Icon::Warning);
        return;
    }
    QString error;
    // Only Replaced closes the dialog. NoCards and Failed warn and leave it open with the choices
    // as they were.
    switch (m_browserSet.apply(chosen, &error)) {
    case BrowserQuery::Outcome::Replaced:
        accept();
        break;
    case BrowserQuery::Outcome::NoCards:
        m_prompter.message(filterEditorTitle(), QStringLiteral("No cards match this filter."),
                           Prompter::Icon::Warning);
        break;
    case BrowserQuery::Outcome::Failed:
        m_prompter.message(
            filterEditorTitle(),
            QStringLiteral("The card database cannot run this filter: %1").arg(error),
            Prompter::Icon::Warning);
        break;
    }
}
