#include "deck/dialogs/quantitydialog.h"

#include "carddata/card.h"
#include "cardui/prompter.h"
#include "deck/model/decktexts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

QuantityDialog::QuantityDialog(const Card& card, int current, OtherCopies others,
                               const DeckHeader& deckProps, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_rules(card, current, others, deckProps), m_prompter(prompter),
      m_quantity(current), m_cardNameLabel(new QLabel(card.name.trimmed())),
      m_quantityEdit(new QLineEdit), m_quantityBar(new QScrollBar(Qt::Vertical))
{
    setObjectName(QStringLiteral("QuantityDialog"));
    setWindowTitle(QStringLiteral("Card Quantity"));
    m_cardNameLabel->setObjectName(QStringLiteral("cardNameLabel"));
    m_quantityEdit->setObjectName(QStringLiteral("quantityEdit"));
    m_quantityBar->setObjectName(QStringLiteral("quantityBar"));

    // The card name comes from the database: never read as markup.
    m_cardNameLabel->setTextFormat(Qt::PlainText);
    m_cardNameLabel->setAlignment(Qt::AlignCenter);
    m_cardNameLabel->setAutoFillBackground(true);
    m_cardNameLabel->setContentsMargins(8, 4, 8, 4);
    QPalette strip = m_cardNameLabel->palette();
    strip.setColor(QPalette::Window, QColor(0, 0, 160));
    strip.setColor(QPalette::WindowText, Qt::white);
    m_cardNameLabel->setPalette(strip);
    QFont bold = m_cardNameLabel->font();
    bold.setBold(true);
    m_cardNameLabel->setFont(bold);

    auto* prompt = new QLabel(QStringLiteral("Set Quantity to"));
    prompt->setTextFormat(Qt::PlainText);
    m_quantityEdit->setAlignment(Qt::AlignCenter);
    m_quantityEdit->setFixedWidth(
        m_quantityEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    // A bar's value grows downwards, and an inverted appearance flips only the drawing, not the
    // arrows. The bar's value is therefore the distance from the bound: the top stands for the
    // bound and the bottom for 0, so the up arrow adds a copy, as a player expects.
    m_quantityBar->setRange(0, m_rules.bound());
    m_quantityBar->setSingleStep(1);
    m_quantityBar->setPageStep(1);
    m_quantityBar->setFixedHeight(m_quantityEdit->sizeHint().height() + 12);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(prompt);
    row->addSpacing(8);
    row->addWidget(m_quantityEdit);
    row->addWidget(m_quantityBar);
    row->addStretch();

    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(m_cardNameLabel);
    inside->addLayout(row);

    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // A name of forty wide characters needs more than the usual width.
    setFixedSize(std::max(312, layout->sizeHint().width()), layout->sizeHint().height());

    // The start value always fits: opening the dialog and pressing "&Done" changes nothing.
    setBarCount(m_rules.startValue());
    m_quantityEdit->setText(QString::number(m_rules.startValue()));
    // Typing replaces the count instead of adding digits to it.
    m_quantityEdit->setFocus();
    m_quantityEdit->selectAll();
    connect(m_quantityEdit, &QLineEdit::textChanged, this, &QuantityDialog::applyTypedQuantity);
    connect(m_quantityBar, &QAbstractSlider::actionTriggered, this, &QuantityDialog::limitBarStep);
    connect(m_quantityBar, &QScrollBar::valueChanged, this, &QuantityDialog::showBarCount);
    m_quantityBar->installEventFilter(this);
    connect(done, &QPushButton::clicked, this, &QuantityDialog::acceptQuantity);
}

int QuantityDialog::quantity() const
{
    return m_quantity;
}

void QuantityDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void QuantityDialog::setBarCount(int count)
{
    m_quantityBar->setValue(m_rules.bound() - count);
}

// A step is checked before the bar's value changes: past the deck's size the bar stays at the
// most that fits. The warning waits until the bar is let go. A message box opened while an arrow
// is held would take the button's release, and the bar would go on stepping, and warning, for
// ever.
void QuantityDialog::limitBarStep()
{
    const int wanted = m_rules.bound() - m_quantityBar->sliderPosition();
    const int fitting = m_rules.fittingValue(wanted);
    if (fitting == wanted)
        return;
    m_quantityBar->setSliderPosition(m_rules.bound() - fitting);
    m_sizeWarningOwed = true;
    if (!m_barHeld)
        QTimer::singleShot(0, this, &QuantityDialog::warnOfDeckSize);
}

void QuantityDialog::warnOfDeckSize()
{
    if (!m_sizeWarningOwed)
        return;
    m_sizeWarningOwed = false;
    m_prompter.message(deckBuilderName(), deckSizeExceededText(), Prompter::Icon::Warning);
}

bool QuantityDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_quantityBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_barHeld = true;
            break;
        case QEvent::MouseButtonRelease:
            m_barHeld = false;
            // Told once the bar has seen the release and stopped stepping.
            if (m_sizeWarningOwed)
                QTimer::singleShot(0, this, &QuantityDialog::warnOfDeckSize);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QuantityDialog::showBarCount(int position)
{
    m_quantityEdit->setText(QString::number(m_rules.bound() - position));
}

// A typed number meets the bound silently and the size limit with the message, once for each
// change of the text, and the most that fits in its place. The bar follows the number, so the
// arrows step from what is shown.
void QuantityDialog::applyTypedQuantity(const QString& text)
{
    const QString clamped = m_rules.clampedText(text);
    if (clamped != text) {
        m_quantityEdit->setText(clamped);
        return;
    }
    const std::optional<int> number = QuantityRules::wholeNumber(text);
    if (!number)
        return;
    if (m_rules.exceedsDeckSize(*number)) {
        m_prompter.message(deckBuilderName(), deckSizeExceededText(), Prompter::Icon::Warning);
        m_quantityEdit->setText(QString::number(m_rules.fittingValue(*number)));
        return;
    }
    // The arrows step from the number shown.
    const QSignalBlocker quiet(m_quantityBar);
    setBarCount(*number);
}

void QuantityDialog::acceptQuantity()
{
    QString refusal;
    const std::optional<int> accepted = m_rules.acceptedQuantity(m_quantityEdit->text(), &refusal);
    if (!accepted) {
        m_prompter.message(deckBuilderName(), refusal, Prompter::Icon::Warning);
        return;
    }
    m_quantity = *accepted;
    accept();
}
