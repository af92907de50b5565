/*
 * Edits a DeckHeader in place. load() copies the header into the controls, and Done writes the
 * controls back only once the size box holds a plain number of at least 20, then accepts. reject
 * is overridden with the same size check, so the dialog cannot be dismissed while the box is
 * unacceptable. The house choice is enabled only while the universal rules box is ticked.
 */
#include "deck/dialogs/deckpropertiesdialog.h"

#include "carddata/ansitext.h"
#include "cardui/prompter.h"
#include "deck/model/decktexts.h"
#include "deck/model/houses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace {

// Enforced by sizeAccepted on both Done and closing.
constexpr int minimumDeckSize = 20;

QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The deck size as typed: a plain decimal number, or nothing. Exponents, "inf" and the like
// are not numbers here, so whatever is accepted fits the three characters of the box.
std::optional<double> deckSize(const QString& text)
{
    // Accepts an optional sign, then digits with an optional point and fraction, or a point
    // followed by digits, with blanks around. For example, "25" and " 1.5 " match, while "1e3",
    // "." and "" do not.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\s*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

} // namespace

DeckPropertiesDialog::DeckPropertiesDialog(DeckHeader& deckProps, Prompter& prompter,
                                           QWidget* parent)
    : QDialog(parent), m_deckProps(deckProps), m_prompter(prompter), m_deckNameEdit(new QLineEdit),
      m_authorEdit(new QLineEdit),
      m_universalRulesCheck(new QCheckBox(QStringLiteral("Use Universal Deck Construction Rules"))),
      m_houseLabel(plainLabel(QStringLiteral("Clan/House"))), m_houseChoice(new QComboBox),
      m_copyLimitChoice(new QComboBox), m_maxSizeEdit(new QLineEdit),
      m_oneUniqueCheck(new QCheckBox(QStringLiteral("Only 1 Unique Card per Deck")))
{
    setObjectName(QStringLiteral("DeckPropertiesDialog"));
    setWindowTitle(QStringLiteral("Deck Properties"));
    m_deckNameEdit->setObjectName(QStringLiteral("deckNameEdit"));
    m_authorEdit->setObjectName(QStringLiteral("authorEdit"));
    m_universalRulesCheck->setObjectName(QStringLiteral("universalRulesCheck"));
    m_houseLabel->setObjectName(QStringLiteral("houseLabel"));
    m_houseChoice->setObjectName(QStringLiteral("houseChoice"));
    m_copyLimitChoice->setObjectName(QStringLiteral("copyLimitChoice"));
    m_maxSizeEdit->setObjectName(QStringLiteral("maxSizeEdit"));
    m_oneUniqueCheck->setObjectName(QStringLiteral("oneUniqueCheck"));

    // This is the same limit acceptProperties fits the text to when saving.
    m_deckNameEdit->setMaxLength(DeckFile::textSize);
    m_authorEdit->setMaxLength(DeckFile::textSize);
    // Three characters hold at most 999, or a signed two-digit number such as "+99". The box is
    // made wide enough for four zeros plus a margin.
    m_maxSizeEdit->setMaxLength(3);
    m_maxSizeEdit->setFixedWidth(
        m_maxSizeEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);

    auto* general = new QGroupBox(QStringLiteral(" General Info "));
    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(plainLabel(QStringLiteral("Deck Name")), 0, 0);
    generalGrid->addWidget(m_deckNameEdit, 0, 1);
    generalGrid->addWidget(plainLabel(QStringLiteral("Author")), 1, 0);
    generalGrid->addWidget(m_authorEdit, 1, 1);

    auto* construction = new QGroupBox(QStringLiteral(" Construction Parameters "));
    auto* constructionGrid = new QGridLayout(construction);
    constructionGrid->addWidget(m_universalRulesCheck, 0, 0, 1, 2);
    constructionGrid->addWidget(m_houseLabel, 1, 0);
    constructionGrid->addWidget(m_houseChoice, 1, 1);
    constructionGrid->addWidget(plainLabel(QStringLiteral("Maximum duplicate cards")), 2, 0);
    constructionGrid->addWidget(m_copyLimitChoice, 2, 1, Qt::AlignLeft);
    constructionGrid->addWidget(plainLabel(QStringLiteral("Maximum Deck Size")), 3, 0);
    constructionGrid->addWidget(m_maxSizeEdit, 3, 1, Qt::AlignLeft);
    constructionGrid->addWidget(m_oneUniqueCheck, 4, 0, 1, 2);
    constructionGrid->setColumnStretch(1, 1);

    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &DeckPropertiesDialog::acceptProperties);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(construction);
    layout->addLayout(buttons);

    load();
    // load runs first, so the size hint counts the filled lists before the dialog is fixed at that
    // size.
    setFixedSize(sizeHint());
    connect(m_universalRulesCheck, &QCheckBox::clicked, this,
            &DeckPropertiesDialog::updateHouseChoice);
}

void DeckPropertiesDialog::load()
{
    // A house's row is its Houses index, which is what clanHouse stores.
    for (int house = 0; house < Houses::count; ++house)
        m_houseChoice->addItem(Houses::name(house));
    // Index -1 shows no house. When unticked, that -1 is what acceptProperties saves as clanHouse.
    m_houseChoice->setCurrentIndex(-1);
    m_houseChoice->setEnabled(false);
    m_houseLabel->setEnabled(false);

    m_copyLimitChoice->addItem(QStringLiteral("No Limit"));
    // Row 0 is "No Limit" and row n is a limit of n, so maxCopies is stored as the row number. For
    // example, maxCopies 3 shows "3".
    for (int limit = 1; limit <= 12; ++limit)
        m_copyLimitChoice->addItem(QString::number(limit));

    m_deckNameEdit->setText(m_deckProps.deckName.trimmed());
    m_authorEdit->setText(m_deckProps.author.trimmed());
    m_maxSizeEdit->setText(QString::number(m_deckProps.maxSize));
    // The tick's own rule runs first and selects the first house; the stored house then
    // replaces it. A house outside the list (only a damaged file holds one) keeps that first
    // house, so a deck under the universal rules always shows a house it can be saved with.
    m_universalRulesCheck->setChecked(m_deckProps.universalRules == 1);
    updateHouseChoice();
    if (Houses::isValid(m_deckProps.clanHouse))
        m_houseChoice->setCurrentIndex(m_deckProps.clanHouse);
    m_oneUniqueCheck->setChecked(m_deckProps.oneUnique == 1);
    // An index past the last row leaves the list with no selection, index -1, which
    // acceptProperties then leaves unsaved.
    m_copyLimitChoice->setCurrentIndex(m_deckProps.maxCopies);
}

// Runs on every click of the tick box. Ticking always selects the first house, dropping any
// earlier pick, and unticking clears it to -1.
void DeckPropertiesDialog::updateHouseChoice()
{
    const bool ticked = m_universalRulesCheck->isChecked();
    m_houseLabel->setEnabled(ticked);
    m_houseChoice->setEnabled(ticked);
    m_houseChoice->setCurrentIndex(ticked ? 0 : -1);
}

bool DeckPropertiesDialog::sizeAccepted()
{
    const std::optional<double> size = deckSize(m_maxSizeEdit->text());
    // For example, "19.6" is refused even though it would round to 20, while "20" passes.
    if (size && *size >= minimumDeckSize)
        return true;
    m_prompter.message(deckPropertiesTitle(), QStringLiteral("Minimum Deck Size is 20."),
                       Prompter::Icon::Warning);
    return false;
}

void DeckPropertiesDialog::acceptProperties()
{
    if (!sizeAccepted())
        return;
    m_deckProps.deckName = AnsiText::fitted(m_deckNameEdit->text(), DeckFile::textSize);
    m_deckProps.author = AnsiText::fitted(m_authorEdit->text(), DeckFile::textSize);
    // sizeAccepted has already checked that the text parses, so the dereference holds. The value
    // rounds to the nearest whole number, for example "20.4" becomes 20, and three characters stay
    // within qint16.
    m_deckProps.maxSize = qint16(qRound(*deckSize(m_maxSizeEdit->text())));
    m_deckProps.universalRules = m_universalRulesCheck->isChecked() ? 1 : 0;
    // This is -1 when the universal rules are not ticked, because updateHouseChoice cleared the
    // selection.
    m_deckProps.clanHouse = qint16(m_houseChoice->currentIndex());
    m_deckProps.oneUnique = m_oneUniqueCheck->isChecked() ? 1 : 0;
    // A limit outside the list (only a damaged file holds one) stays as it was unless the
    // user picks another.
    if (m_copyLimitChoice->currentIndex() >= 0)
        m_deckProps.maxCopies = qint16(m_copyLimitChoice->currentIndex());
    accept();
}

void DeckPropertiesDialog::reject()
{
    // Escape and the close button are held back the same way as Done, although rejecting writes
    // nothing to the header.
    if (sizeAccepted())
        QDialog::reject();
}
