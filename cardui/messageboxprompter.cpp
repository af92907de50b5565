/*
 * Implements Prompter with modal Qt dialogs parented to the stored widget. All three box questions
 * go through runBox. It maps the icon, keeps the text plain, and splits a long text into an
 * opening paragraph plus a detail pane that opens at once. Answers are read back from the standard
 * button that was clicked. The file questions open at FileDialogFolder::start, and their results
 * pass through FileDialogFolder::remember, so each choice sets the folder for the next dialog.
 */
#include "cardui/messageboxprompter.h"

#include "cardui/filedialogfolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

namespace {

QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::None:
        break;
    }
    // Icon::None falls through to no icon, as does any value outside the enum.
    return QMessageBox::NoIcon;
}

// A box taller than the screen hides its own buttons. Past this many lines the box shows the
// opening paragraph, with the whole text in a scrolling pane below it, opened at once.
constexpr int longTextLines = 25;

int runBox(QWidget* parent, const QString& title, const QString& text, Prompter::Icon icon,
           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    QString plain = text;
    // Windows line ends are folded first, so they split into the same lines as bare line feeds.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = plain.split(u'\n');
    if (lines.size() > longTextLines) {
        qsizetype opening = 0;
        // The opening stops at the first blank or whitespace-only line, or at 25 lines. Example: a
        // 40-line text whose fourth line is blank opens with its first three lines.
        while (opening < longTextLines && !lines[opening].trimmed().isEmpty())
            ++opening;
        box.setText(lines.mid(0, opening).join(u'\n'));
        box.setDetailedText(plain);
        if (auto* pane = box.findChild<QTextEdit*>())
            pane->setMinimumSize(480, 280);
        // The pane's own button is the one button of that role.
        for (QAbstractButton* button : box.buttons()) {
            if (box.buttonRole(button) == QMessageBox::ActionRole)
                QTimer::singleShot(0, button, &QAbstractButton::click);
        }
    }
    return box.exec();
}

} // namespace

void MessageBoxPrompter::message(const QString& title, const QString& text, Icon icon)
{
    runBox(m_parent, title, text, icon, QMessageBox::Ok);
}

bool MessageBoxPrompter::askYesNo(const QString& title, const QString& text, Icon icon)
{
    return runBox(m_parent, title, text, icon, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::askYesNoCancel(const QString& title, const QString& text,
                                                    Icon icon)
{
    switch (runBox(m_parent, title, text, icon,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result other than Yes or No maps to Cancel, the Cancel button included.
    default:
        return Answer::Cancel;
    }
}

QString MessageBoxPrompter::askOpenFileName(const QString& caption, const QString& filter)
{
    // A cancelled dialog returns an empty name, which remember passes back without storing a
    // folder.
    return FileDialogFolder::remember(QFileDialog::getOpenFileName(m_parent, caption, FileDialogFolder::start(), filter,
                                                         nullptr, QFileDialog::ReadOnly));
}

// A proposed name with a folder of its own (the deck's file) opens there; a bare name is
// offered in the folder last used.
QString MessageBoxPrompter::askSaveFileName(const QString& caption, const QString& filter,
                                            const QString& proposed)
{
    QString start = FileDialogFolder::start();
    // Example: with start folder D and a proposed deck.txt, the dialog opens on D/deck.txt. An
    // absolute proposal replaces the start folder entirely.
    if (QFileInfo(proposed).isAbsolute())
        start = proposed;
    else if (!proposed.isEmpty())
        start = QDir(start).filePath(proposed);
    return FileDialogFolder::remember(QFileDialog::getSaveFileName(m_parent, caption, start, filter, nullptr,
                                                         QFileDialog::DontConfirmOverwrite));
}

QString MessageBoxPrompter::askText(const QString& title, const QString& prompt,
                                    const QString& proposed)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, proposed, &ok);
    // When the dialog is cancelled the result is empty, even if the line held text.
    return ok ? text : QString();
}
