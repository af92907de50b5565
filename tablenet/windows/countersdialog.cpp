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

    Lname = new QLabel(cardName, this);
    Lname->setObjectName(QStringLiteral("Lname"));
    // A card's name from the card table, never markup.
    Lname->setTextFormat(Qt::PlainText);
    Lname->setAlignment(Qt::AlignCenter);
    Lname->setStyleSheet(
        QStringLiteral("background: rgb(0,0,128); color: white; font-weight: bold; padding: 4px;"));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* grid = new QGridLayout(frame);
    Tc = counterBox(m_remembered.construction, frame);
    Td = counterBox(m_remembered.damage, frame);
    Tg = counterBox(m_remembered.general, frame);
    Tc->setObjectName(QStringLiteral("Tc"));
    Td->setObjectName(QStringLiteral("Td"));
    Tg->setObjectName(QStringLiteral("Tg"));
    grid->addWidget(caption(QStringLiteral("Construction Counters"),
                            "color: rgb(0,255,0); background: rgb(0,96,0);", frame),
                    0, 0);
    grid->addWidget(Tc, 1, 0);
    grid->addWidget(caption(QStringLiteral("Damage Counters"),
                            "color: rgb(255,64,64); background: rgb(128,0,0);", frame),
                    2, 0);
    grid->addWidget(Td, 3, 0);
    grid->addWidget(caption(QStringLiteral("General Counters"),
                            "color: rgb(128,192,255); background: rgb(0,0,128);", frame),
                    4, 0);
    grid->addWidget(Tg, 5, 0);
    Xhide = new QCheckBox(QStringLiteral("Hide General Counters"), frame);
    Xhide->setObjectName(QStringLiteral("Xhide"));
    Xhide->setChecked(m_remembered.hidegeneral == 1);
    grid->addWidget(Xhide, 6, 0);

    bOK = new QPushButton(QStringLiteral("&Done"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    connect(bOK, &QPushButton::clicked, this, &CountersDialog::confirm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lname);
    layout->addWidget(frame);
    layout->addWidget(bOK);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* box : {Tc, Td, Tg})
        box->installEventFilter(this);
}

void CountersDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Tc->setFocus();
}

bool CountersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        // After the press that gave the focus has placed the cursor.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void CountersDialog::confirm()
{
    for (QLineEdit* box : {Tc, Td, Tg})
        box->setText(CardCommands::settledCounterText(box->text()));
    const std::optional<int> construction = CardCommands::counterValue(Tc->text());
    const std::optional<int> damage = CardCommands::counterValue(Td->text());
    const std::optional<int> general = CardCommands::counterValue(Tg->text());
    if (!construction || !damage || !general) {
        QuestionBoxes::warn(this, QStringLiteral("The valid range for counters is 0-99"));
        return;
    }
    const OperationResult result = m_commands.changeCounters(
        m_slot, m_remembered, {*construction, *damage, *general, Xhide->isChecked() ? 1 : 0});
    if (result.kind != OperationResult::Kind::Refused) {
        accept();
        return;
    }
    // The card left the table while the dialog was open: nothing is left to count.
    QuestionBoxes::warn(this, result.refusal, [this] { reject(); });
}
