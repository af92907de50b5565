/*
 * Builds the deck's report lines once, as the window opens, and keeps them in m_lines. The
 * on-screen list, the printed pages, the text file and the clipboard all take those same lines, so
 * they cannot differ. Each button runs one private slot, and every question or message goes
 * through the Prompter held by reference, which must outlive the window.
 */
#include "deck/dialogs/deckreportwindow.h"

#include "carddata/playerfile.h"
#include "cardui/prompter.h"
#include "deck/dialogs/reportprinter.h"
#include "deck/model/deckreport.h"
#include "deck/model/decktexts.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

DeckReportWindow::DeckReportWindow(const QList<DeckEntry>& entries, const CardLookup& lookup,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_lines(DeckReport::lines(entries, lookup)),
      m_reportList(new QListWidget)
{
    setObjectName(QStringLiteral("DeckReportWindow"));
    setWindowTitle(QStringLiteral("Print "));

    m_reportList->setObjectName(QStringLiteral("reportList"));
    m_reportList->setFont(ReportPrinter::reportFont());
    // The list only displays the report; nothing in it is chosen or acted on.
    m_reportList->setSelectionMode(QAbstractItemView::NoSelection);
    m_reportList->addItems(m_lines);

    auto* print = new QPushButton(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("printButton"));
    connect(print, &QPushButton::clicked, this, &DeckReportWindow::printReport);
    auto* file = new QPushButton(QStringLiteral("Send to &File"));
    file->setObjectName(QStringLiteral("fileButton"));
    connect(file, &QPushButton::clicked, this, &DeckReportWindow::sendToFile);
    auto* clipboard = new QPushButton(QStringLiteral("Send to &Clipboard"));
    clipboard->setObjectName(QStringLiteral("clipboardButton"));
    connect(clipboard, &QPushButton::clicked, this, &DeckReportWindow::sendToClipboard);
    auto* done = new QPushButton(QStringLiteral("&Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(file);
    buttons->addWidget(clipboard);
    buttons->addStretch();
    buttons->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reportList);
    layout->addLayout(buttons);
    resize(560, 460);
}

// The pages are shown before any paper is used; the preview's own Print asks for the printer.
void DeckReportWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Deck Report"));
    QPrintPreviewDialog preview(&printer, this);
    // The lambda can run more than once, each time the preview redraws its pages, and it uses the
    // list's font so the paper matches the screen.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        ReportPrinter::print(target, m_lines, m_reportList->font());
    });
    preview.exec();
}

void DeckReportWindow::sendToFile()
{
    QString path = m_prompter.askSaveFileName(QStringLiteral("Save Report As"),
                                              QStringLiteral("Text (*.TXT *.txt)"),
                                              QStringLiteral("report.txt"));
    // An empty path ends the command without writing anything.
    if (path.isEmpty())
        return;
    // A name with no suffix gets ".TXT": "report" becomes "report.TXT", while "notes.txt" or
    // "deck.v2" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".TXT");
    // Answering no to the replace question leaves the existing file untouched.
    if (QFileInfo::exists(path) &&
        !m_prompter.askYesNo(deckBuilderCaption(), QStringLiteral("Replace Existing File?"),
                             Prompter::Icon::Question))
        return;
    QString error;
    // On failure the write's error text is shown with the path in the platform's own separators;
    // on success nothing is said.
    if (!PlayerFile::write(path, DeckReport::fileBytes(m_lines), &error))
        m_prompter.message(deckBuilderCaption(),
                           QStringLiteral("The report could not be written to \"%1\": %2")
                               .arg(QDir::toNativeSeparators(path), error),
                           Prompter::Icon::Warning);
}

void DeckReportWindow::sendToClipboard()
{
    // Replaces whatever the clipboard held, then confirms.
    QGuiApplication::clipboard()->setText(DeckReport::text(m_lines));
    m_prompter.message(deckBuilderCaption(), QStringLiteral("Sent to Clipboard!"),
                       Prompter::Icon::Information);
}
