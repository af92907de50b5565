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

namespace {

const QString messageTitle = QStringLiteral("Valdrake");

} // namespace

QuantityDialog::QuantityDialog(const Card& card, int current, OtherCopies others, const DeckHeader& deckProps,
               Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_rules(card, current, others, deckProps), m_prompter(prompter),
      m_quantity(current), Label1(new QLabel(card.name.trimmed())), Tquan(new QLineEdit),
      VScroll1(new QScrollBar(Qt::Vertical))
{
    setObjectName(QStringLiteral("QuantityDialog"));
    setWindowTitle(QStringLiteral("Card Quantity"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Tquan->setObjectName(QStringLiteral("Tquan"));
    VScroll1->setObjectName(QStringLiteral("VScroll1"));

    // The card name comes from the database: never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Label1->setContentsMargins(8, 4, 8, 4);
    QPalette strip = Label1->palette();
    strip.setColor(QPalette::Window, QColor(0, 0, 160));
    strip.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(strip);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    auto* prompt = new QLabel(QStringLiteral("Set Quantity to"));
    prompt->setTextFormat(Qt::PlainText);
    Tquan->setAlignment(Qt::AlignCenter);
    Tquan->setFixedWidth(Tquan->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    // A bar's value grows downwards, and an inverted appearance flips only the drawing, not the
    // arrows. The bar's value is therefore the distance from the bound: the top stands for the
    // bound and the bottom for 0, so the up arrow adds a copy, as a player expects.
    VScroll1->setRange(0, m_rules.bound());
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setFixedHeight(Tquan->sizeHint().height() + 12);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(prompt);
    row->addSpacing(8);
    row->addWidget(Tquan);
    row->addWidget(VScroll1);
    row->addStretch();

    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(Label1);
    inside->addLayout(row);

    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("cmdDone"));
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
    Tquan->setText(QString::number(m_rules.startValue()));
    // Typing replaces the count instead of adding digits to it.
    Tquan->setFocus();
    Tquan->selectAll();
    connect(Tquan, &QLineEdit::textChanged, this, &QuantityDialog::Tquan_Change);
    connect(VScroll1, &QAbstractSlider::actionTriggered, this, &QuantityDialog::VScroll1_Action);
    connect(VScroll1, &QScrollBar::valueChanged, this, &QuantityDialog::VScroll1_Change);
    VScroll1->installEventFilter(this);
    connect(done, &QPushButton::clicked, this, &QuantityDialog::Done_Click);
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
    VScroll1->setValue(m_rules.bound() - count);
}

// A step is checked before the bar's value changes: past the deck's size the bar stays at the
// most that fits. The warning waits until the bar is let go. A message box opened while an arrow
// is held would take the button's release, and the bar would go on stepping, and warning, for
// ever.
void QuantityDialog::VScroll1_Action()
{
    const int wanted = m_rules.bound() - VScroll1->sliderPosition();
    const int fitting = m_rules.fittingValue(wanted);
    if (fitting == wanted)
        return;
    VScroll1->setSliderPosition(m_rules.bound() - fitting);
    m_sizeWarningOwed = true;
    if (!m_barHeld)
        QTimer::singleShot(0, this, &QuantityDialog::warnOfDeckSize);
}

void QuantityDialog::warnOfDeckSize()
{
    if (!m_sizeWarningOwed)
        return;
    m_sizeWarningOwed = false;
    m_prompter.message(messageTitle, deckSizeExceededText(), Prompter::Icon::Warning);
}

bool QuantityDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == VScroll1) {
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

void QuantityDialog::VScroll1_Change(int position)
{
    Tquan->setText(QString::number(m_rules.bound() - position));
}

// A typed number meets the bound silently and the size limit with the message, once for each
// change of the text, and the most that fits in its place. The bar follows the number, so the
// arrows step from what is shown.
void QuantityDialog::Tquan_Change(const QString& text)
{
    const QString clamped = m_rules.clampedText(text);
    if (clamped != text) {
        Tquan->setText(clamped);
        return;
    }
    const std::optional<int> number = QuantityRules::wholeNumber(text);
    if (!number)
        return;
    if (m_rules.exceedsDeckSize(*number)) {
        m_prompter.message(messageTitle, deckSizeExceededText(), Prompter::Icon::Warning);
        Tquan->setText(QString::number(m_rules.fittingValue(*number)));
        return;
    }
    // The arrows step from the number shown.
    const QSignalBlocker quiet(VScroll1);
    setBarCount(*number);
}

void QuantityDialog::Done_Click()
{
    QString refusal;
    const std::optional<int> accepted = m_rules.acceptedQuantity(Tquan->text(), &refusal);
    if (!accepted) {
        m_prompter.message(messageTitle, refusal, Prompter::Icon::Warning);
        return;
    }
    m_quantity = *accepted;
    accept();
}
