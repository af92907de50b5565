/*
 * Provides the shared start dialog: name, port and deck fields under a header band, and a row of
 * three image buttons for the caller's action, Select Deck and Cancel. The constructor loads saved
 * choices from settings, and remember saves them unless pressAction was used. Bad input is refused
 * with a non-blocking warning. Escape, Cancel and the frame's close box all end in cancelled
 * rather than closing the dialog.
 */
#include "tablenet/windows/startdialog.h"

#include "carddata/deckfile.h"
#include "cardui/filedialogfolder.h"
#include "cardui/headerband.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/windows/imagebutton.h"
#include "tablenet/windows/questionboxes.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Settings keys for the last name, port and deck path, read by recall and written by remember.
const QString nameKey = QStringLiteral("start/name");
const QString portKey = QStringLiteral("start/port");
const QString deckKey = QStringLiteral("start/deck");

} // namespace

StartDialog::StartDialog(const QString& caption, const QString& hint, const QString& actionText,
                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);

    // Player names travel inside text frames, where "+" ends a frame and "$" ends each element
    // of a list.
    m_nameBox = new QLineEdit;
    m_nameBox->setObjectName(QStringLiteral("nameBox"));
    // Ten characters at most; recall also cuts a saved name to this length.
    m_nameBox->setMaxLength(10);
    m_nameBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^+$]*")), m_nameBox));
    m_nameBox->setFixedWidth(boxWidth(m_nameBox, 16));

    m_deckBox = new QLineEdit;
    m_deckBox->setObjectName(QStringLiteral("deckBox"));
    // The deck is set only through Select Deck or a saved path, and the box shows the deck's name,
    // not its path.
    m_deckBox->setReadOnly(true);
    m_deckBox->setFocusPolicy(Qt::ClickFocus);
    m_deckBox->setMinimumWidth(boxWidth(m_deckBox, 40));

    m_portBox = new QLineEdit(QString::number(PeerLink::gamePort));
    m_portBox->setObjectName(QStringLiteral("portBox"));
    // The validator still lets intermediate text such as an empty box stand, so port() checks the
    // value again.
    m_portBox->setValidator(new QIntValidator(1, 65535, m_portBox));
    m_portBox->setFixedWidth(boxWidth(m_portBox, 8));

    m_fields = new QFormLayout;
    m_fields->setLabelAlignment(Qt::AlignRight);
    m_fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_fields->setHorizontalSpacing(10);
    m_fields->setVerticalSpacing(8);
    m_fields->addRow(QStringLiteral("&Your name:"), m_nameBox);
    m_fields->addRow(QStringLiteral("&Port:"), m_portBox);
    m_fields->addRow(QStringLiteral("Deck:"), m_deckBox);

    const QString labels[] = {actionText, QStringLiteral("Select Deck"), QStringLiteral("Cancel")};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    buttonRow->addStretch();
    int buttonWidth = 0;
    for (int index = 0; index < 3; ++index) {
        m_buttons[index] = new ImageButton(labels[index]);
        m_buttons[index]->setObjectName(QStringLiteral("button%1").arg(index));
        buttonWidth = qMax(buttonWidth, m_buttons[index]->sizeHint().width());
        buttonRow->addWidget(m_buttons[index]);
    }
    // All three buttons take the widest hint, at least 110 pixels; hints of 96, 104 and 88 give
    // 110 each.
    for (ImageButton* button : m_buttons)
        button->setFixedSize(qMax(buttonWidth, 110), 34);
    connect(m_buttons[SelectDeck], &ImageButton::activated, this, &StartDialog::selectDeck);
    connect(m_buttons[Cancel], &ImageButton::activated, this, &StartDialog::cancelled);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(20, 16, 20, 18);
    m_body->setSpacing(12);
    m_body->addLayout(m_fields);
    m_body->addLayout(buttonRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A fixed-size constraint makes the dialog follow its layout, so hiding rows shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new HeaderBand(caption, hint));
    layout->addLayout(m_body);
    // Recalled last, once every box exists, so saved values replace the defaults.
    recall();
}

QString StartDialog::apptitle()
{
    return QStringLiteral("Valdrake: Internet Player");
}

quint16 StartDialog::port() const
{
    bool ok = false;
    const uint port = m_portBox->text().trimmed().toUInt(&ok);
    // 0 means no valid port: empty text or 70000 give 0, while 8080 gives 8080.
    return ok && port <= 65535 ? quint16(port) : 0;
}

void StartDialog::setPort(quint16 port)
{
    m_portBox->setText(QString::number(port));
}

void StartDialog::hidePort()
{
    m_fields->setRowVisible(m_portBox, false);
}

void StartDialog::hideDeck()
{
    m_fields->setRowVisible(m_deckBox, false);
    m_buttons[SelectDeck]->hide();
}

// The refusal is shown here, so a caller only has to stop when this returns false.
bool StartDialog::portGiven()
{
    if (port() != 0)
        return true;
    refuse(QStringLiteral("You must enter a Port from 1 to 65535!"));
    return false;
}

void StartDialog::recall()
{
    const QSettings settings;
    m_nameBox->setText(settings.value(nameKey).toString().left(m_nameBox->maxLength()));
    const uint port = settings.value(portKey).toUInt();
    // A missing or out-of-range saved port keeps the default game port.
    if (port >= 1 && port <= 65535)
        setPort(quint16(port));
    // A deck moved or deleted since leaves the box empty, as before any choice.
    const QString deck = settings.value(deckKey).toString();
    if (!deck.isEmpty())
        useDeck(deck);
}

void StartDialog::remember() const
{
    // pressAction clears this, so a press made from code does not overwrite saved choices.
    if (!m_remembersChoices)
        return;
    QSettings settings;
    settings.setValue(nameKey, m_nameBox->text().trimmed());
    // An invalid box saves 0, which recall then ignores.
    settings.setValue(portKey, port());
    settings.setValue(deckKey, m_deckPath);
}

void StartDialog::reject()
{
    emit cancelled();
}

void StartDialog::addFieldAfterName(const QString& label, QLineEdit* box)
{
    // Row 1 is just below the name; the tab order is set to match.
    m_fields->insertRow(1, label, box);
    setTabOrder(m_nameBox, box);
}

void StartDialog::addStatusLine(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x24, 0x55, 0x80));
    label->setPalette(palette);
    QSizePolicy policy = label->sizePolicy();
    // Keeping its space while hidden stops the fixed-size dialog from changing size when the line
    // appears.
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    // Index 1 puts the line between the fields and the button row.
    m_body->insertWidget(1, label);
}

void StartDialog::refuse(const QString& text)
{
    QuestionBoxes::tell(this, apptitle(), text, QMessageBox::Warning);
}

int StartDialog::boxWidth(const QWidget* box, int characters)
{
    // An average width of 7 pixels and 16 characters gives 124 pixels.
    return box->fontMetrics().averageCharWidth() * characters + 12;
}

void StartDialog::closeEvent(QCloseEvent* event)
{
    // A close() from code is not spontaneous and goes ahead as usual.
    if (!event->spontaneous()) {
        QWidget::closeEvent(event);
        return;
    }
    // The frame's close button is Cancel. The caller hears of it once this event is over, so a
    // caller that answers by closing the dialog does not close it from inside its own close event.
    event->ignore();
    QMetaObject::invokeMethod(this, &StartDialog::cancelled, Qt::QueuedConnection);
}

void StartDialog::selectDeck()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Select Deck"),
                                   FileDialogFolder::start(),
                                   QStringLiteral("Decks (*.ZDK *.zdk)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A file that cannot be read leaves the earlier choice standing, without a word.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty())
            useDeck(FileDialogFolder::remember(path));
    });
    // open() returns at once; the choice arrives through fileSelected, and the dialog deletes
    // itself when closed.
    dialog->open();
}

void StartDialog::setName(const QString& name)
{
    m_nameBox->setText(name);
}

bool StartDialog::useDeck(const QString& path)
{
    DeckHeader header;
    QString error;
    // The error text goes unused. The box and the path are set together, so they always name the
    // same deck.
    if (!DeckFile::readHeader(path, &header, &error))
        return false;
    m_deckBox->setText(header.deckName);
    m_deckPath = path;
    return true;
}

void StartDialog::pressAction()
{
    // Remembering is turned off before the emit, so the action saves nothing, and it stays off for
    // this dialog.
    m_remembersChoices = false;
    emit m_buttons[Action]->activated();
}
