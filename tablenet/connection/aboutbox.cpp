/*
 * Builds the fixed-size About dialog: a header band across the top, then the product name in bold,
 * the version, a wrapped line on what the program does and an Ok button that accepts the dialog.
 * Its size is set once, after every widget is in the layout.
 */
#include "aboutbox.h"

#include "headerband.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The application's version when main() set one, otherwise the version of this source.
QString version()
{
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version falls back to the fixed string, so the label never reads a bare
    // "Version ".
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Valdrake...."));

    auto* product = new QLabel(QStringLiteral("Valdrake: Ironvale Internet Player"));
    QFont productFont = product->font();
    productFont.setBold(true);
    product->setFont(productFont);

    auto* versionLine = new QLabel(QStringLiteral("Version %1").arg(version()));
    // The object name lets findChild locate the version label.
    versionLine->setObjectName(QStringLiteral("lblVersion"));

    auto* purpose = new QLabel(QStringLiteral("Play Ironvale: TCG against an opponent over the "
                                              "Internet, or draw a sample hand on your own."));
    purpose->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 14, 18, 14);
    body->setSpacing(6);
    body->addWidget(product);
    body->addWidget(versionLine);
    body->addSpacing(6);
    body->addWidget(purpose);
    body->addSpacing(10);
    body->addWidget(buttons);

    // The outer layout has no margins, so the header band spans the full width; the body layout
    // carries its own margins.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new HeaderBand(QStringLiteral("Valdrake"), QStringLiteral("Ironvale: TCG")));
    layout->addLayout(body);

    // Width is fixed at 360, and the height is what the layout needs at that width, which depends
    // on where the word-wrapped purpose line breaks.
    setFixedSize(360, layout->heightForWidth(360));
}
