#include "deck/dialogs/cardfilterdialog.h"

#include "carddata/carddatabase.h"
#include "cardui/prompter.h"
#include "deck/model/browserquery.h"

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

const QString filterTitle = QStringLiteral("Valdrake: Card Filter");

enum Tab { AffiliationTab, MechsTab, CostTab, ArmorTab };

const std::array<const char*, amountSlotCount> amountLabels = {
    "Cost",         "Assembly Cost", "Munitions Cost", "Logistics Cost", "Politics Cost",
    "Tactics Cost", "Armor",         "Structure",      "Attack"};

QStringList operatorItems()
{
    return {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<="),
            QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral(">")};
}

QStringList amountItems()
{
    QStringList items{FilterSettings::all};
    for (int amount = 0; amount <= 30; ++amount)
        items.append(QString::number(amount));
    return items;
}

QStringList massItems()
{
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
    return list->currentText().trimmed();
}

template <typename Entry, std::size_t count>
void fillCheckList(QListWidget* list, const std::array<ListEntry<Entry>, count>& entries)
{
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
      m_unique(new QButtonGroup(this)), SSTab1(new QTabWidget),
      m_affiliationMode(new QButtonGroup(this)), List1(new QListWidget), List2(new QListWidget)
{
    setObjectName(QStringLiteral("CardFilterDialog"));
    setWindowTitle(QStringLiteral("Card Filter"));

    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(affiliationTab(), QStringLiteral("Affiliation"));
    SSTab1->addTab(mechsTab(), QStringLiteral("'Mechs"));
    SSTab1->addTab(amountTab(AmountSlot::Cost, AmountSlot::TacticsCost), QStringLiteral("Cost"));
    SSTab1->addTab(amountTab(AmountSlot::Armor, AmountSlot::Attack),
                   QStringLiteral("&Armor/Struct/Attack"));
    SSTab1->setTabEnabled(MechsTab, false);
    SSTab1->setCurrentIndex(AffiliationTab);

    auto* ok = new QPushButton(QStringLiteral("&Ok"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    ok->setObjectName(QStringLiteral("cmdOk"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    reset->setObjectName(QStringLiteral("cmdReset"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CardFilterDialog::Ok_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &CardFilterDialog::Reset_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(reset);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(generalFrame());
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (!m_unreadTables.isEmpty()) {
        const QFileInfo file(m_cards.path());
        m_prompter.message(
            filterTitle,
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
    Cexp = addChoice(QStringLiteral("Cexp"), expansions);
    Crare = addChoice(QStringLiteral("Crare"),
                      lookupItems(QStringLiteral("Rarity"), QStringLiteral("lkpRarity"),
                                  QStringLiteral("select distinct rarity from lkpRarity order "
                                                 "by rarity")));
    cRT = addChoice(QStringLiteral("cRT"),
                    {FilterSettings::all, QStringLiteral("A"), QStringLiteral("M"),
                     QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("L")});
    Cartist = addChoice(QStringLiteral("Cartist"),
                        lookupItems(QStringLiteral("Artist"), QStringLiteral("lkpArtist"),
                                    QStringLiteral("select distinct artist from lkpArtist order "
                                                   "by artist")));
    Ccat = addChoice(QStringLiteral("Ccat"),
                     {FilterSettings::all, QStringLiteral("'Vude"), QStringLiteral("Battle Armor"),
                      QStringLiteral("Command"), QStringLiteral("Mission"),
                      QStringLiteral("Vehicle")});
    Csub = addChoice(QStringLiteral("Csub"),
                     lookupItems(QStringLiteral("Sub Type"), QStringLiteral("lkpSubType"),
                                 QStringLiteral("select Subtype from lkpSubType")));
    connect(Ccat, &QComboBox::currentIndexChanged, this, &CardFilterDialog::Ccat_Click);

    auto* frame = new QGroupBox(QStringLiteral(" General "));
    auto* grid = new QGridLayout(frame);
    const std::array<std::pair<const char*, QComboBox*>, 6> rows = {{{"Expansion", Cexp},
                                                                     {"Rarity", Crare},
                                                                     {"Resource Type", cRT},
                                                                     {"Artist", Cartist},
                                                                     {"Type", Ccat},
                                                                     {"Sub Type", Csub}}};
    for (int row = 0; row < int(rows.size()); ++row) {
        grid->addWidget(plainLabel(QString::fromLatin1(rows[row].first)), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }

    auto* unique = new QGroupBox(QStringLiteral("Unique?"));
    auto* uniqueLayout = new QVBoxLayout(unique);
    const std::array<std::pair<const char*, const char*>, 3> modes = {
        {{"All Cards", "optAllCards"},
         {"Unique Only", "optUniqueOnly"},
         {"Non-unique", "optNonUnique"}}};
    for (int mode = 0; mode < int(modes.size()); ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(modes[mode].first));
        button->setObjectName(QString::fromLatin1(modes[mode].second));
        m_unique->addButton(button, mode);
        uniqueLayout->addWidget(button);
    }
    m_unique->button(int(UniqueMode::AllCards))->setChecked(true);
    grid->addWidget(unique, 0, 2, int(rows.size()), 1, Qt::AlignTop);
    return frame;
}

QWidget* CardFilterDialog::affiliationTab()
{
    auto* all = new QRadioButton(QStringLiteral("All"));
    auto* select = new QRadioButton(QStringLiteral("Select Affilations"));
    all->setObjectName(QStringLiteral("optAffiliationAll"));
    select->setObjectName(QStringLiteral("optSelectAffiliations"));
    m_affiliationMode->addButton(all, int(AffiliationMode::All));
    m_affiliationMode->addButton(select, int(AffiliationMode::Selected));
    all->setChecked(true);
    connect(m_affiliationMode, &QButtonGroup::idClicked, this,
            &CardFilterDialog::affiliationModeChanged);

    List1->setObjectName(QStringLiteral("List1"));
    fillCheckList(List1, affiliationList);
    List1->setEnabled(false);
    connect(List1, &QListWidget::itemChanged, this, &CardFilterDialog::List1_ItemChanged);

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* modes = new QHBoxLayout;
    modes->addWidget(all);
    modes->addWidget(select);
    modes->addStretch();
    layout->addLayout(modes);
    layout->addWidget(List1);
    return tab;
}

QWidget* CardFilterDialog::mechsTab()
{
    cSpeed = addChoice(QStringLiteral("cSpeed"), {FilterSettings::all, QStringLiteral("F"),
                                                  QStringLiteral("M"), QStringLiteral("S")});
    cMassOper = addChoice(QStringLiteral("cMassOper"), operatorItems());
    cMass = addChoice(QStringLiteral("cMass"), massItems());
    List2->setObjectName(QStringLiteral("List2"));
    fillCheckList(List2, vudeOptionList);

    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->addWidget(plainLabel(QStringLiteral("Speed")), 0, 0);
    grid->addWidget(cSpeed, 0, 1);
    grid->addWidget(plainLabel(QStringLiteral("Mass")), 1, 0);
    grid->addWidget(cMassOper, 1, 1);
    grid->addWidget(cMass, 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("\"Vude Options")), 2, 0, 1, 3);
    grid->addWidget(List2, 3, 0, 1, 3);
    return tab;
}

QWidget* CardFilterDialog::amountTab(AmountSlot first, AmountSlot last)
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    for (int slot = int(first); slot <= int(last); ++slot) {
        cOper[slot] = addChoice(QStringLiteral("cOper%1").arg(slot), operatorItems());
        cAmt[slot] = addChoice(QStringLiteral("cAmt%1").arg(slot), amountItems());
        const int row = slot - int(first);
        grid->addWidget(plainLabel(QString::fromLatin1(amountLabels[slot])), row, 0);
        grid->addWidget(cOper[slot], row, 1);
        grid->addWidget(cAmt[slot], row, 2);
    }
    grid->setRowStretch(int(last) - int(first) + 1, 1);
    return tab;
}

void CardFilterDialog::Ccat_Click()
{
    const bool vude = chosenText(Ccat) == u"'Vude";
    SSTab1->setTabEnabled(MechsTab, vude);
    if (!vude && SSTab1->currentIndex() != AffiliationTab)
        SSTab1->setCurrentIndex(AffiliationTab);
}

void CardFilterDialog::affiliationModeChanged()
{
    const bool select = m_affiliationMode->checkedId() == int(AffiliationMode::Selected);
    if (!select) {
        m_ticks.clear();
        showAffiliationTicks();
    }
    List1->setEnabled(select);
}

void CardFilterDialog::List1_ItemChanged(QListWidgetItem* item)
{
    const Affiliation entry = affiliationList[List1->row(item)].entry;
    if (item->checkState() == Qt::Checked)
        m_ticks.tick(entry);
    else
        m_ticks.untick(entry);
    showAffiliationTicks();
}

void CardFilterDialog::showAffiliationTicks()
{
    const QSignalBlocker quiet(List1);
    for (int row = 0; row < List1->count(); ++row)
        List1->item(row)->setCheckState(
            m_ticks.isTicked(affiliationList[row].entry) ? Qt::Checked : Qt::Unchecked);
    List1->viewport()->update();
}

void CardFilterDialog::Reset_Click()
{
    for (QComboBox* list : {Cexp, Crare, cRT, Cartist, Ccat, Csub, cSpeed, cMassOper, cMass})
        list->setCurrentIndex(0);
    for (int slot = 0; slot < amountSlotCount; ++slot) {
        cOper[slot]->setCurrentIndex(0);
        cAmt[slot]->setCurrentIndex(0);
    }
    m_unique->button(int(UniqueMode::AllCards))->setChecked(true);
    m_affiliationMode->button(int(AffiliationMode::All))->setChecked(true);
    affiliationModeChanged();
    for (int row = 0; row < List2->count(); ++row)
        List2->item(row)->setCheckState(Qt::Unchecked);
}

FilterSettings CardFilterDialog::settings() const
{
    FilterSettings settings;
    settings.expansion = chosenText(Cexp);
    settings.mainType = chosenText(Ccat);
    settings.rarity = chosenText(Crare);
    settings.artist = chosenText(Cartist);
    settings.subType = chosenText(Csub);
    settings.resourceType = chosenText(cRT);
    settings.massOperator = chosenText(cMassOper);
    settings.mass = chosenText(cMass);
    settings.speed = chosenText(cSpeed);
    for (int row = 0; row < List2->count(); ++row)
        settings.option(vudeOptionList[row].entry) = List2->item(row)->checkState() == Qt::Checked;
    for (int slot = 0; slot < amountSlotCount; ++slot) {
        settings.amounts[slot] = chosenText(cAmt[slot]);
        settings.operators[slot] = chosenText(cOper[slot]);
    }
    settings.affiliationMode = AffiliationMode(m_affiliationMode->checkedId());
    settings.affiliations = m_ticks;
    settings.uniqueMode = UniqueMode(m_unique->checkedId());
    return settings;
}

void CardFilterDialog::Ok_Click()
{
    const FilterSettings chosen = settings();
    if (chosen.affiliationMode == AffiliationMode::Selected && chosen.affiliations.isEmpty()) {
        m_prompter.message(filterTitle, QStringLiteral("You must select an Affiliation!"),
                           Prompter::Icon::Warning);
        return;
    }
    QString error;
    switch (m_browserSet.apply(chosen, &error)) {
    case BrowserQuery::Outcome::Replaced:
        accept();
        break;
    case BrowserQuery::Outcome::NoCards:
        m_prompter.message(QStringLiteral("Valdrake: Filter Editor"),
                           QStringLiteral("No cards match this filter."), Prompter::Icon::Warning);
        break;
    case BrowserQuery::Outcome::Failed:
        m_prompter.message(
            QStringLiteral("Valdrake: Filter Editor"),
            QStringLiteral("The card database cannot run this filter: %1").arg(error),
            Prompter::Icon::Warning);
        break;
    }
}
