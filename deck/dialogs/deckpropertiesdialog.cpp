#include "deck/dialogs/deckpropertiesdialog.h"

#include "carddata/ansitext.h"
#include "cardui/prompter.h"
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
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\s*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

} // namespace

DeckPropertiesDialog::DeckPropertiesDialog(DeckHeader& deckProps, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_deckProps(deckProps), m_prompter(prompter), Tname(new QLineEdit),
      Twho(new QLineEdit),
      Check1(new QCheckBox(QStringLiteral("Use Universal Deck Construction Rules"))),
      Lclan(plainLabel(QStringLiteral("Clan/House"))), Cpick(new QComboBox), Cmax(new QComboBox),
      Tsize(new QLineEdit), Check2(new QCheckBox(QStringLiteral("Only 1 Unique Card per Deck")))
{
    setObjectName(QStringLiteral("DeckPropertiesDialog"));
    setWindowTitle(QStringLiteral("Deck Properties"));
    Tname->setObjectName(QStringLiteral("Tname"));
    Twho->setObjectName(QStringLiteral("Twho"));
    Check1->setObjectName(QStringLiteral("Check1"));
    Lclan->setObjectName(QStringLiteral("Lclan"));
    Cpick->setObjectName(QStringLiteral("Cpick"));
    Cmax->setObjectName(QStringLiteral("Cmax"));
    Tsize->setObjectName(QStringLiteral("Tsize"));
    Check2->setObjectName(QStringLiteral("Check2"));

    Tname->setMaxLength(DeckFile::textSize);
    Twho->setMaxLength(DeckFile::textSize);
    Tsize->setMaxLength(3);
    Tsize->setFixedWidth(Tsize->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);

    auto* general = new QGroupBox(QStringLiteral(" General Info "));
    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(plainLabel(QStringLiteral("Deck Name")), 0, 0);
    generalGrid->addWidget(Tname, 0, 1);
    generalGrid->addWidget(plainLabel(QStringLiteral("Author")), 1, 0);
    generalGrid->addWidget(Twho, 1, 1);

    auto* construction = new QGroupBox(QStringLiteral(" Construction Parameters "));
    auto* constructionGrid = new QGridLayout(construction);
    constructionGrid->addWidget(Check1, 0, 0, 1, 2);
    constructionGrid->addWidget(Lclan, 1, 0);
    constructionGrid->addWidget(Cpick, 1, 1);
    constructionGrid->addWidget(plainLabel(QStringLiteral("Maximum duplicate cards")), 2, 0);
    constructionGrid->addWidget(Cmax, 2, 1, Qt::AlignLeft);
    constructionGrid->addWidget(plainLabel(QStringLiteral("Maximum Deck Size")), 3, 0);
    constructionGrid->addWidget(Tsize, 3, 1, Qt::AlignLeft);
    constructionGrid->addWidget(Check2, 4, 0, 1, 2);
    constructionGrid->setColumnStretch(1, 1);

    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("cmdDone"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &DeckPropertiesDialog::Done_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(construction);
    layout->addLayout(buttons);

    load();
    setFixedSize(sizeHint());
    connect(Check1, &QCheckBox::clicked, this, &DeckPropertiesDialog::Check1_Click);
}

void DeckPropertiesDialog::load()
{
    for (int house = 0; house < Houses::count; ++house)
        Cpick->addItem(Houses::name(house));
    Cpick->setCurrentIndex(-1);
    Cpick->setEnabled(false);
    Lclan->setEnabled(false);

    Cmax->addItem(QStringLiteral("No Limit"));
    for (int limit = 1; limit <= 12; ++limit)
        Cmax->addItem(QString::number(limit));

    Tname->setText(m_deckProps.deckName.trimmed());
    Twho->setText(m_deckProps.author.trimmed());
    Tsize->setText(QString::number(m_deckProps.maxSize));
    // The tick's own rule runs first and selects the first house; the stored house then
    // replaces it. A house outside the list (only a damaged file holds one) keeps that first
    // house, so a deck under the universal rules always shows a house it can be saved with.
    Check1->setChecked(m_deckProps.universalRules == 1);
    Check1_Click();
    if (Houses::isValid(m_deckProps.clanHouse))
        Cpick->setCurrentIndex(m_deckProps.clanHouse);
    Check2->setChecked(m_deckProps.oneUnique == 1);
    Cmax->setCurrentIndex(m_deckProps.maxCopies);
}

void DeckPropertiesDialog::Check1_Click()
{
    const bool ticked = Check1->isChecked();
    Lclan->setEnabled(ticked);
    Cpick->setEnabled(ticked);
    Cpick->setCurrentIndex(ticked ? 0 : -1);
}

bool DeckPropertiesDialog::sizeAccepted()
{
    const std::optional<double> size = deckSize(Tsize->text());
    if (size && *size >= minimumDeckSize)
        return true;
    m_prompter.message(QStringLiteral("Valdrake: Deck Properties"),
                       QStringLiteral("Minimum Deck Size is 20."), Prompter::Icon::Warning);
    return false;
}

void DeckPropertiesDialog::Done_Click()
{
    if (!sizeAccepted())
        return;
    m_deckProps.deckName = AnsiText::fitted(Tname->text(), DeckFile::textSize);
    m_deckProps.author = AnsiText::fitted(Twho->text(), DeckFile::textSize);
    m_deckProps.maxSize = qint16(qRound(*deckSize(Tsize->text())));
    m_deckProps.universalRules = Check1->isChecked() ? 1 : 0;
    m_deckProps.clanHouse = qint16(Cpick->currentIndex());
    m_deckProps.oneUnique = Check2->isChecked() ? 1 : 0;
    // A limit outside the list (only a damaged file holds one) stays as it was unless the
    // user picks another.
    if (Cmax->currentIndex() >= 0)
        m_deckProps.maxCopies = qint16(Cmax->currentIndex());
    accept();
}

void DeckPropertiesDialog::reject()
{
    if (sizeAccepted())
        QDialog::reject();
}
