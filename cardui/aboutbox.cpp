/*
 * Builds the About dialog: a header band across the top, then the product name in bold, a version
 * line, the wrapped purpose text and an Ok button that accepts the dialog. Its size is fixed once,
 * after layout.
 */
#include "cardui/aboutbox.h"

#include "cardui/headerband.h"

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
    // Falls back to "0.1" when no application version is set.
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}

} // namespace

AboutBox::AboutBox(const QString& product, const QString& purpose, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Valdrake...."));

    auto* productLine = new QLabel(product);
    QFont productFont = productLine->font();
    productFont.setBold(true);
    productLine->setFont(productFont);

    auto* versionLine = new QLabel(QStringLiteral("Version %1").arg(version()));
    // The object name lets findChild reach this label.
    versionLine->setObjectName(QStringLiteral("versionLine"));

    auto* purposeLine = new QLabel(purpose);
    purposeLine->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 14, 18, 14);
    body->setSpacing(6);
    body->addWidget(productLine);
    body->addWidget(versionLine);
    body->addSpacing(6);
    body->addWidget(purposeLine);
    body->addSpacing(10);
    body->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    // No outer margins or spacing, so the header band meets the dialog's edges; only the body
    // below it is inset.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new HeaderBand(QStringLiteral("Valdrake"), QStringLiteral("Ironvale: TCG")));
    layout->addLayout(body);

    // The height is asked of the layout for a width of 360, so the lines the wrapped purpose text
    // needs set it, and the size is then fixed.
    setFixedSize(360, layout->heightForWidth(360));
}
