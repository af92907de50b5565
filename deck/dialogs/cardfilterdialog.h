#pragma once

#include "deck/model/filtersettings.h"

#include <QDialog>

#include <array>

class BrowserQuery;
class CardDatabase;
class Prompter;
class QButtonGroup;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

// The card filter dialog. Its lists come from the card database's lookup tables; "&Ok" turns
// the choices into the browser's query, which takes the place of the present one when it
// matches at least one card. The dialog keeps nothing between openings.
class CardFilterDialog : public QDialog
{
    Q_OBJECT
public:
    CardFilterDialog(const CardDatabase& cards, BrowserQuery& browserSet, Prompter& prompter,
                     QWidget* parent = nullptr);

    // The choices as the controls show them.
    FilterSettings settings() const;

private:
    QComboBox* addChoice(const QString& name, const QStringList& items);
    // "All" and the lookup table's values; a table that cannot be read is named to the user.
    QStringList lookupItems(const QString& list, const QString& table, const QString& query);
    QWidget* generalFrame();
    QWidget* affiliationTab();
    QWidget* mechsTab();
    QWidget* amountTab(AmountSlot first, AmountSlot last);
    void updateMechsTab();
    void affiliationModeChanged();
    void tickAffiliation(QListWidgetItem* item);
    void showAffiliationTicks();
    void resetFilter();
    void applyFilter();

    const CardDatabase& m_cards;
    BrowserQuery& m_browserSet;
    Prompter& m_prompter;
    AffiliationTicks m_ticks;
    QStringList m_unreadTables;

    QComboBox* m_expansionChoice;
    QComboBox* m_rarityChoice;
    QComboBox* m_resourceTypeChoice;
    QComboBox* m_artistChoice;
    QComboBox* m_typeChoice;
    QComboBox* m_subTypeChoice;
    QButtonGroup* m_unique;
    QTabWidget* m_tabs;
    QButtonGroup* m_affiliationMode;
    QListWidget* m_affiliationChecklist;
    QComboBox* m_speedChoice;
    QComboBox* m_massOperatorChoice;
    QComboBox* m_massChoice;
    QListWidget* m_vudeOptionChecklist;
    std::array<QComboBox*, amountSlotCount> m_operatorChoices{};
    std::array<QComboBox*, amountSlotCount> m_amountChoices{};
};
