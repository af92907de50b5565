/*
 * Edits one table card's counters in a modal dialog. The values read from CardCommands at
 * construction fill three two-character boxes and the hide box, and are kept to be passed back
 * with the new values. On show the dialog centres on the primary screen and focuses the first box,
 * and each box selects its text when it gains focus. Done settles and parses the three boxes,
 * warns when any does not parse, and otherwise hands the change to CardCommands, accepting unless
 * it is refused.
 */
#include "tablenet/windows/countersdialog.h"

#include "tablenet/windows/questionboxes.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The colour fragment must end in a semicolon, as each caller's does, since the bold and padding
// rules are appended straight after it.
QLabel* caption(const QString& text, const char* colours, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString::fromLatin1(colours) +
                         QStringLiteral(" font-weight: bold; padding: 2px 6px;"));
    return label;
}

QLineEdit* counterBox(int value, QWidget* parent)
{
    auto* box = new QLineEdit(QString::number(value), parent);
    // Two characters at most, so a typed value cannot go past two digits; the text is still parsed
    // in confirm, which refuses what does not read as a counter.
    box->setMaxLength(2);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

} // namespace

CountersDialog::CountersDialog(CardCommands& commands, int slot, const QString& cardName,
                               QWidget* parent)
    : QDialog(parent), m_commands(commands), m_slot(slot), m_remembered(commands.counters(slot))
{
    setObjectName(QStringLiteral("CountersDialog"));
    setWindowTitle(QStringLiteral("Counters"));
    setModal(true);

    m_cardName = new QLabel(cardName, this);
    m_cardName->setObjectName(QStringLiteral("cardName"));
    // A card's name from the card table, never markup.
    m_cardName->setTextFormat(Qt::PlainText);
    m_cardName->setAlignment(Qt::AlignCenter);
    m_cardName->setStyleSheet(
        QStringLiteral("background: rgb(0,0,128); color: white; font-weight: bold; padding: 4px;"));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* grid = new QGridLayout(frame);
    m_constructionBox = counterBox(m_remembered.construction, frame);
    m_damageBox = counterBox(m_remembered.damage, frame);
    m_generalBox = counterBox(m_remembered.general, frame);
    m_constructionBox->setObjectName(QStringLiteral("constructionBox"));
    m_damageBox->setObjectName(QStringLiteral("damageBox"));
    m_generalBox->setObjectName(QStringLiteral("generalBox"));
    grid->addWidget(caption(QStringLiteral("Construction Counters"),
                            "color: rgb(0,255,0); background: rgb(0,96,0);", frame),
                    0, 0);
    grid->addWidget(m_constructionBox, 1, 0);
    grid->addWidget(caption(QStringLiteral("Damage Counters"),
                            "color: rgb(255,64,64); background: rgb(128,0,0);", frame),
                    2, 0);
    grid->addWidget(m_damageBox, 3, 0);
    grid->addWidget(caption(QStringLiteral("General Counters"),
                            "color: rgb(128,192,255); background: rgb(0,0,128);", frame),
                    4, 0);
    grid->addWidget(m_generalBox, 5, 0);
    m_hideGeneralBox = new QCheckBox(QStringLiteral("Hide General Counters"), frame);
    m_hideGeneralBox->setObjectName(QStringLiteral("hideGeneralBox"));
    // The hide flag is an int: 1 checks the box, and confirm writes back 1 or 0.
    m_hideGeneralBox->setChecked(m_remembered.hidegeneral == 1);
    grid->addWidget(m_hideGeneralBox, 6, 0);

    m_doneButton = new QPushButton(QStringLiteral("&Done"), this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setDefault(true);
    connect(m_doneButton, &QPushButton::clicked, this, &CountersDialog::confirm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cardName);
    layout->addWidget(frame);
    layout->addWidget(m_doneButton);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* box : {m_constructionBox, m_damageBox, m_generalBox})
        box->installEventFilter(this);
}

void CountersDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the primary screen's free area; with no primary screen it stays where
    // it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_constructionBox->setFocus();
}

bool CountersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Only the three counter boxes install this filter, so the watched object is always a line
        // edit.
        auto* box = static_cast<QLineEdit*>(watched);
        // After the press that gave the focus has placed the cursor.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void CountersDialog::confirm()
{
    // Each box is rewritten with its settled text first, so what the player sees after Done is
    // what is parsed below.
    for (QLineEdit* box : {m_constructionBox, m_damageBox, m_generalBox})
        box->setText(CardCommands::settledCounterText(box->text()));
    const std::optional<int> construction = CardCommands::counterValue(m_constructionBox->text());
    const std::optional<int> damage = CardCommands::counterValue(m_damageBox->text());
    const std::optional<int> general = CardCommands::counterValue(m_generalBox->text());
    // One bad box stops everything: nothing is stored and the dialog stays open for a correction.
    if (!construction || !damage || !general) {
        QuestionBoxes::warn(this, QStringLiteral("The valid range for counters is 0-99"));
        return;
    }
    const OperationResult result = m_commands.changeCounters(
        m_slot, m_remembered,
        {*construction, *damage, *general, m_hideGeneralBox->isChecked() ? 1 : 0});
    // Any result other than Refused closes the dialog as accepted.
    if (result.kind != OperationResult::Kind::Refused) {
        accept();
        return;
    }
    // The card left the table while the dialog was open: nothing is left to count.
    QuestionBoxes::warn(this, result.refusal, [this] { reject(); });
}
